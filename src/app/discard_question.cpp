#include "app/discard_question.h"

#include "app/workspace.h"
#include "platform/modal_picker.h"

namespace velmora {

bool may_discard_unsaved(Workspace& ws) {
    return !ws.document.unsaved() || ask_modally(ws, "There is unsaved changes. Discard them?");
}

}  // namespace velmora
