#pragma once

class QDialog;
class QDialogButtonBox;

namespace velmora::qt {

// The OK (default) and Cancel buttons of a small dialog, wired to its accept and reject.
QDialogButtonBox* ok_cancel_buttons(QDialog* dialog);

}  // namespace velmora::qt
