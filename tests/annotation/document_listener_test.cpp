#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annotation/document_edit.h"
#include "annotation/document_listener.h"

namespace velmora {
namespace {

// Writes down what it is told, with what the document holds at that moment.
class RecordingListener : public DocumentListener {
  public:
    struct Event {
        std::string what;
        int command_frame = -1;
        std::vector<int> command_frames;
        int boxes_on_frame_3 = -1;
        bool unsaved = false;
    };

    void edit_recorded(const AnnotationDocument& document, const EditCommand& command) override {
        add("edit", document, &command);
    }
    void history_stepped(const AnnotationDocument& document, const EditCommand& command,
                         HistoryStep step) override {
        add(step == HistoryStep::Undo ? "undo" : "redo", document, &command);
    }
    void history_started(const AnnotationDocument& document) override {
        add("start", document, nullptr);
    }
    void saved(const AnnotationDocument& document) override { add("saved", document, nullptr); }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Event& event : events)
            result.push_back(event.what);
        return result;
    }

    std::vector<Event> events;

  private:
    void add(const std::string& what, const AnnotationDocument& document,
             const EditCommand* command) {
        Event event;
        event.what = what;
        if (command != nullptr) {
            event.command_frame = command->frame();
            event.command_frames = command->frames();
        }
        if (document.sequence().contains(3))
            event.boxes_on_frame_3 = document.sequence()[3].count();
        event.unsaved = document.unsaved();
        events.push_back(event);
    }
};

void load_five_frames(AnnotationDocument& document) {
    DocumentReload reload(document);
    reload.sequence().clear();
    reload.sequence().resize(5);
}

void add_box_on_frame_3(AnnotationDocument& document) {
    DocumentEdit edit(document, EditKind::AddBox, 3);
    edit.frame(3).append_new(0, 0, -1, {1, 1, 5, 5}, "car");
}

TEST(DocumentListenerTest, IsToldEveryHistoryChangeAfterTheDocumentHoldsIt) {
    AnnotationDocument document;
    RecordingListener listener;
    document.add_listener(listener);
    load_five_frames(document);
    add_box_on_frame_3(document);
    document.undo();
    document.redo();
    document.mark_saved();

    ASSERT_EQ(listener.names(),
              (std::vector<std::string>{"start", "edit", "undo", "redo", "saved"}));
    const auto& events = listener.events;
    EXPECT_EQ(events[1].boxes_on_frame_3, 1);  // the state after the edit
    EXPECT_EQ(events[1].command_frames, std::vector<int>{3});
    EXPECT_TRUE(events[1].unsaved);
    EXPECT_EQ(events[2].boxes_on_frame_3, 0);
    EXPECT_EQ(events[2].command_frame, 3);
    EXPECT_EQ(events[3].boxes_on_frame_3, 1);
    EXPECT_FALSE(events[4].unsaved);
}

TEST(DocumentListenerTest, IsNotToldOfWhatDidNotChangeTheHistory) {
    AnnotationDocument document;
    load_five_frames(document);
    RecordingListener listener;
    document.add_listener(listener);
    {
        DocumentEdit looked_only(document, EditKind::MoveBox, 2);
        looked_only.frame(2);
    }
    document.undo();  // nothing to undo
    document.redo();
    EXPECT_TRUE(listener.events.empty());
}

TEST(DocumentListenerTest, RemovedOrTwiceAddedListenersAreToldAtMostOnce) {
    AnnotationDocument document;
    RecordingListener first;
    RecordingListener second;
    document.add_listener(first);
    document.add_listener(first);
    document.add_listener(second);
    load_five_frames(document);
    document.remove_listener(first);
    add_box_on_frame_3(document);

    EXPECT_EQ(first.names(), std::vector<std::string>{"start"});
    EXPECT_EQ(second.names(), (std::vector<std::string>{"start", "edit"}));
}

}  // namespace
}  // namespace velmora
