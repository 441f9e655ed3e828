#pragma once
// The component model: plain C++ stand-ins for the widgets of the window toolkit.
//
//   Component    name, kind, container, bounds, font, visibility, tab order, focus; tells its view
//                about every change it makes so the Qt layer can redraw it.
//   EntryField   an edit box: text, colours, read-only flag, caret and selection, OnChange and
//                OnKeyPress with the toolkit's synchronous, nesting semantics.
//   Controls     labels, buttons, panels, bevels, images, radio buttons and the list-like kinds.
//   MenuItem     a menu or menu item that owns its sub-items.
//   Form         a top-level window: caption, client size, border, menu bar, show / hide.
//   RichEdit     a read-only rich-text box with default and selection attributes.
//
// The view (src/platform/qt) only draws and forwards: the model decides.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/model/Font.h"

namespace platform {

enum class ComponentKind {
  Form,
  Panel,
  Bevel,
  Label,
  Image,
  RadioButton,
  Button,
  Edit,
  MenuItem,
  RichEdit,
  CheckBox,
  GroupBox,
  RadioGroup,
  Memo,
  ListBox,
  CheckListBox,
  ComboBox,
  StringGrid,
};

// What changed on a component, so that a view can refresh only that.
enum class Change {
  Text,
  Caption,
  FontColor,
  Background,
  ReadOnly,
  Selection,
  Focus,
  Checked,
  Visible,
  Enabled,
  Items,
  Attributes,
  Raise,
  Description,   // the accessible description, or an announcement starting or ending
  Announcement,  // something to tell a screen-reader user now (Component::Announce)
};

enum class Alignment { Left, Center, Right };
enum class Cursor { Default, Arrow, Hand };
// How a component follows its container when the window is resized: None keeps its bounds, Top
// spans the width at the top, Client fills what the Top components leave.
enum class Align { None, Top, Client };

class Component;

class ComponentView {
 public:
  virtual ~ComponentView() = default;
  virtual void ModelChanged(Component& component, Change change) = 0;
};

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

class Component {
 public:
  using NotifyEvent = std::function<void(Component& sender)>;

  Component(std::string name, ComponentKind kind);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& Name() const { return name_; }
  ComponentKind Kind() const { return kind_; }

  // Container: the component is placed inside its parent and listed among its children in
  // creation order, which is also the stacking order.
  Component* Parent() const { return parent_; }
  void SetParent(Component* parent);
  const std::vector<Component*>& Children() const { return children_; }

  Bounds bounds;
  Font font;
  int tabOrder = -1;  // -1: not a tab stop
  Color color = clBtnFace;
  Align align = Align::None;

  // What a screen reader calls the component ("Flow, SCFM"); empty: the toolkit's own name
  // (a caption). A label that points at the component does not replace this name.
  std::string accessibleName;
  // Drawn for the eye only: a screen reader skips it, its meaning being in a neighbour's
  // accessible name (the raised "3" of cubic metres).
  bool decorative = false;
  // A focus holder hidden under this other component (a viewer's covered box under its text):
  // the model still gives the holder the focus, but the keyboard focus, and with it a screen
  // reader, lands on the covering component, and readers never see the holder itself.
  Component* focusCoveredBy = nullptr;

  // What a screen reader says about the component after its name ("result"). While an
  // announcement is on, the description is the announcement.
  const std::string& AccessibleDescription() const;
  void SetAccessibleDescription(std::string description);
  // Tells a screen-reader user something about this component now ("result: Flow, SCFM 0.61").
  // The view speaks it where the desktop can, and shows it as the description until the
  // description is set again or the component ends the announcement.
  void Announce(std::string message);
  const std::string& Announcement() const { return announcement_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // True when this component and every container above it are visible and enabled.
  bool CanFocus() const;
  // Gives this component the keyboard focus within its top-level window.
  void SetFocus();
  bool Focused() const;
  // The component holding the focus in this component's top-level window, or nullptr.
  Component* FocusedControl() const;

  Component& Root();
  const Component& Root() const;

  void SetView(ComponentView* view) { view_ = view; }
  ComponentView* View() const { return view_; }

 protected:
  void Notify(Change change);
  // Back to the plain description, when the announcement no longer holds.
  void EndAnnouncement();

 private:
  std::string name_;
  ComponentKind kind_;
  Component* parent_ = nullptr;
  std::vector<Component*> children_;
  bool visible_ = true;
  bool enabled_ = true;
  Component* focused_ = nullptr;  // kept on the root only
  ComponentView* view_ = nullptr;
  std::string description_;
  std::string announcement_;
};

}  // namespace platform
