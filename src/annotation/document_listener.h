#pragma once

namespace velmora {

class AnnotationDocument;
class EditCommand;

// Which way a step of the history went.
enum class HistoryStep { Undo, Redo };

// Told about every change of an annotation document's history, on the thread that made it and
// after the document holds the new state: an edit recorded, an undo or redo step, a new history
// (ground truth loaded, media opened or cropped), a save. A listener must not change the
// document, nor add or remove listeners, while it is told.
class DocumentListener {
  public:
    virtual ~DocumentListener() = default;

    // `command` was recorded; the document's frames are the state after it.
    virtual void edit_recorded(const AnnotationDocument&, const EditCommand&) {}
    // `command` was taken back (Undo) or made again (Redo).
    virtual void history_stepped(const AnnotationDocument&, const EditCommand&, HistoryStep) {}
    // The content was replaced and the history starts anew from it.
    virtual void history_started(const AnnotationDocument&) {}
    // The current state was saved.
    virtual void saved(const AnnotationDocument&) {}
};

}  // namespace velmora
