#pragma once
// The widget of an EntryField. The model decides what the text becomes:
//   - a typed printable character and Backspace go to EntryField::TypeChar (filter, insertion,
//     OnChange), never straight into the widget;
//   - editing the model leaves to Qt (Delete, cut, paste, undo, redo, Ctrl+Backspace, input
//     methods, drag and drop, text written through the accessibility interface) is done by
//     QLineEdit, and its result reaches the model as one EntryField::UserEdit;
//   - caret and selection moves by the user are pushed to the model, so the filter sees them;
//   - whatever the model changes is shown at once, and nothing shown echoes back.
#include <QLineEdit>

#include "platform/model/EntryField.h"
#include "platform/qt/Binding.h"

namespace platform::qt {

class EditBox : public QLineEdit, private Binding {
 public:
  EditBox(EntryField& field, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Refresh(Change change) override;
  // Runs a user action on the model, then shows the model's state, caret included.
  void Forward(const std::function<void()>& action);
  void ShowModel();
  void ShowColors();
  void OnTextEdited();
  void PushSelection();

  EntryField& field_;
  bool applying_ = false;     // the widget is being set from the model
  bool userEditing_ = false;  // inside Forward: model texts are applied as undoable edits
};

}  // namespace platform::qt
