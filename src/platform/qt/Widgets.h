#pragma once
// The widgets of the component kinds other than the edit box. Each shows its component and
// turns the user's clicks into the component's own Click(), guarded by the error box.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "platform/model/Controls.h"
#include "platform/model/RichEdit.h"
#include "platform/qt/Binding.h"

namespace platform::qt {

// Font colour, alignment, button-face or transparent background, hand cursor; a click on it
// raises Label::Click(). A caption wider than the laid-out box widens the box (from its right
// edge when right-aligned, evenly when centred) rather than being cut off.
// A decorative label (Component::decorative) is hidden from screen readers: its accessible
// interface has no name and is neither visible nor showing.
class LabelView : public QLabel, private Binding {
  Q_OBJECT

 public:
  LabelView(Label& label, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Refresh(Change change) override;
  void ShowCaption();
  Label& label_;
  bool pressed_ = false;
};

class ButtonView : public QPushButton, private Binding {
 public:
  ButtonView(Button& button, QWidget* parent);

 private:
  void Refresh(Change change) override;
  Button& button_;
};

// Radio buttons of one parent form an exclusive group, as in the model, so only the checked
// one is a tab stop. The user's click is the model's Click(); the widget then shows whatever
// the model decided.
class RadioView : public QRadioButton, private Binding {
 public:
  RadioView(RadioButton& radio, QWidget* parent);

 protected:
  void nextCheckState() override;

 private:
  void Refresh(Change change) override;
  void ShowChecked();
  void ShowTabStop();
  RadioButton& radio_;
};

// A frame with no bevel, a raised or a lowered 1-pixel outer bevel; it paints its colour.
class PanelView : public QFrame, private Binding {
 public:
  PanelView(platform::Panel& panel, QWidget* parent);

 private:
  void Refresh(Change) override {}
};

// A raised or lowered box, or a line along the bottom edge.
class BevelView : public QWidget, private Binding {
 public:
  BevelView(Bevel& bevel, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Refresh(Change) override { update(); }
  Bevel& bevel_;
};

// The picture of a resource path, stretched to the component's size.
class ImageView : public QLabel, private Binding {
 public:
  ImageView(Image& image, QWidget* parent);

 private:
  void Refresh(Change) override {}
};

// A read-only text with each character's colour and size from RichEdit::AttributesAt; CR LF
// pairs are line breaks. The document is rebuilt once per turn of the event loop however many
// changes the model makes, because a viewer colours its headings one selection at a time.
// The model's selection is not shown: it is how the viewer formats, not what the user sees.
class RichTextView : public QTextEdit, private Binding {
 public:
  RichTextView(RichEdit& richEdit, QWidget* parent);
  // Rebuilds now if a rebuild is pending.
  void Flush();

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Refresh(Change change) override;
  void Rebuild();
  RichEdit& richEdit_;
  bool pending_ = false;
};

// Any other kind: a plain container, so that its children are still placed.
class ContainerView : public QWidget, private Binding {
 public:
  ContainerView(Component& component, QWidget* parent);

 private:
  void Refresh(Change) override {}
};

}  // namespace platform::qt
