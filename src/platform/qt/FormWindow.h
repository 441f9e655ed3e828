#pragma once
// Draws a Form as a top-level window and keeps it in step with the model.
//
//   auto window = platform::qt::BuildWindow(form);
//   form.Show();  // or window->show(): either way OnShow runs first
//
// Children are built in creation order (later ones lie above earlier ones), at their bounds
// relative to their container, with their fonts and colours; the tab order follows the
// containers' and children's tabOrder. A Single border gives a fixed window whose client area
// is clientWidth x clientHeight below the menu bar (shown in a scrolling view, and sizeable up to
// its whole size, only when it does not fit on the screen, as at a large scale); a sizeable window
// starts at outerWidth x outerHeight, and children that reach the right or bottom edge of the
// laid-out client area grow with it. The close box asks Form::Close(), which decides. The keys of
// the form (default button, F1, Escape) and F10 or a lone Alt for the menu bar are answered
// wherever the window's focus is.
//
// The window is a view of the form: destroy the window before the form.
#include <QMargins>
#include <QMenuBar>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/model/Form.h"

class QScrollArea;

namespace platform::qt {

class MenuView;

class FormWindow : public QWidget, public ComponentView {
 public:
  explicit FormWindow(Form& form);
  ~FormWindow() override;

  Form& Model() const { return form_; }
  // The area the form's children are placed in, below the menu bar.
  QWidget* ClientArea() const { return client_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  // The widget drawing a component of this form, or nullptr.
  QWidget* WidgetFor(const Component& component) const;

  // Showing and hiding go through the model: Form::Show raises OnShow before the window appears.
  void setVisible(bool visible) override;
  void ModelChanged(Component& component, Change change) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Anchor {
    QWidget* widget;
    Bounds bounds;
    bool right;
    bool bottom;
  };
  void Build(Component& component, QWidget* parent);
  void SetTabOrder(const Component& container, std::vector<QWidget*>& chain);
  void SetAnchors();
  void SetKeys();
  void OpenMenuBar();
  void CenterOnDesktop();
  QMargins ExpectedFrame() const;
  void ScrollClientArea(const QSize& room);

  Form& form_;
  QWidget* client_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  // Holds the client area when a fixed window is larger than the screen; nullptr otherwise.
  QScrollArea* scroller_ = nullptr;
  std::unique_ptr<MenuView> menuView_;
  std::map<const Component*, QWidget*> widgets_;
  std::map<const QWidget*, Component*> components_;
  std::vector<Anchor> anchors_;
  int designWidth_ = 0;
  int designHeight_ = 0;
  QMetaObject::Connection focusConnection_;
  bool applying_ = false;  // showing or hiding because the model said so
  bool shownBefore_ = false;
  bool loneAlt_ = false;  // Alt is down and no other key was pressed since
};

// Builds the window of a form; the window shows itself when the form is (or becomes) visible.
std::unique_ptr<FormWindow> BuildWindow(Form& form);

}  // namespace platform::qt
