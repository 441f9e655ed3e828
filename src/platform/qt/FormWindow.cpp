#include "platform/qt/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "platform/model/Controls.h"
#include "platform/model/EntryField.h"
#include "platform/model/RichEdit.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/ErrorBox.h"
#include "platform/qt/LightPalette.h"
#include "platform/qt/Look.h"
#include "platform/qt/MenuView.h"
#include "platform/qt/Widgets.h"

namespace platform::qt {
namespace {

bool TakesFocus(ComponentKind kind) {
  return kind == ComponentKind::Edit || kind == ComponentKind::Button ||
         kind == ComponentKind::RadioButton || kind == ComponentKind::RichEdit;
}

QWidget* MakeWidget(Component& c, QWidget* parent) {
  switch (c.Kind()) {
    case ComponentKind::Panel:
      return new PanelView(static_cast<platform::Panel&>(c), parent);
    case ComponentKind::Bevel:
      return new BevelView(static_cast<Bevel&>(c), parent);
    case ComponentKind::Label:
      return new LabelView(static_cast<Label&>(c), parent);
    case ComponentKind::Image:
      return new ImageView(static_cast<Image&>(c), parent);
    case ComponentKind::RadioButton:
      return new RadioView(static_cast<RadioButton&>(c), parent);
    case ComponentKind::Button:
      return new ButtonView(static_cast<Button&>(c), parent);
    case ComponentKind::Edit:
      return new EditBox(static_cast<EntryField&>(c), parent);
    case ComponentKind::RichEdit:
      return new RichTextView(static_cast<RichEdit&>(c), parent);
    default:
      return new ContainerView(c, parent);
  }
}

}  // namespace

FormWindow::FormWindow(Form& form) : QWidget(nullptr), form_(form) {
  InitResources();
  setObjectName(FromUtf8(form.Name()));
  setWindowTitle(FromUtf8(form.Caption()));
  setFont(ToQFont(form.font));
  // The light colours the window was drawn for, whatever the desktop's palette; its menus and
  // the dialogs it owns take them too.
  setPalette(LightPalette());
  setAttribute(Qt::WA_WindowPropagation);
  InstallAccessibleFactory();
  if (!form.icon.empty()) setWindowIcon(QIcon(FromUtf8(form.icon)));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (form.Menu() != nullptr) {
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    menuView_ = std::make_unique<MenuView>(*form.Menu(), *menuBar_);
  }
  client_ = new QWidget(this);
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, ToQColor(form.color));
  client_->setPalette(p);
  client_->setAutoFillBackground(true);
  layout->addWidget(client_);

  {
    const ScopedApplicationFont font(ToQFont(form.font));  // see ScopedApplicationFont
    for (Component* child : form.Children()) Build(*child, client_);
  }
  // A label that points at a box is not made its buddy: a screen reader would read the label's
  // short caption ("KPa") in place of the box's full name ("Inlet pressure (gauge), KPa").
  new Announcer(this);
  std::vector<QWidget*> chain;
  SetTabOrder(form, chain);
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  // A covered focus holder passes the keyboard focus on to what covers it (and is no tab stop).
  for (const auto& [component, widget] : widgets_) {
    const Component* cover = component->focusCoveredBy;
    if (cover != nullptr && WidgetFor(*cover) != nullptr) widget->setFocusProxy(WidgetFor(*cover));
  }

  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint;
  if (form.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  if (form.borderStyle == BorderStyle::Single) {
    client_->setFixedSize(form.clientWidth, form.clientHeight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
  } else {
    SetAnchors();
    const int menuHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    resize(form.outerWidth > 0 ? form.outerWidth : form.clientWidth,
           form.outerHeight > 0 ? form.outerHeight : form.clientHeight + menuHeight);
  }

  SetKeys();

  // Focus moved by the user (Tab, clicks) is the model's focus too.
  focusConnection_ =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        auto it = components_.find(now);
        if (it != components_.end() && !it->second->Focused()) {
          RunGuarded([c = it->second] { c->SetFocus(); });
        }
      });
  form.SetView(this);
  if (form.Visible()) {
    QScopedValueRollback<bool> applying(applying_, true);
    setVisible(true);
  }
}

FormWindow::~FormWindow() {
  // Qt moves the focus while it takes the window down; the maps are gone by then.
  disconnect(focusConnection_);
  if (form_.View() == this) form_.SetView(nullptr);
}

QWidget* FormWindow::WidgetFor(const Component& component) const {
  auto it = widgets_.find(&component);
  return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::Build(Component& component, QWidget* parent) {
  QWidget* widget = MakeWidget(component, parent);
  widgets_[&component] = widget;
  components_[widget] = &component;
  for (Component* child : component.Children()) Build(*child, widget);
}

// Containers are visited in their tab order, each followed by its own children; components
// without a tab order come last, in creation order, and are no tab stops themselves.
void FormWindow::SetTabOrder(const Component& container, std::vector<QWidget*>& chain) {
  std::vector<Component*> children = container.Children();
  std::stable_sort(children.begin(), children.end(), [](const Component* a, const Component* b) {
    return (a->tabOrder < 0 ? INT_MAX : a->tabOrder) < (b->tabOrder < 0 ? INT_MAX : b->tabOrder);
  });
  for (Component* child : children) {
    QWidget* widget = widgets_.at(child);
    if (TakesFocus(child->Kind())) {
      if (child->tabOrder >= 0) {
        chain.push_back(widget);
      } else {
        widget->setFocusPolicy(Qt::ClickFocus);
      }
    }
    SetTabOrder(*child, chain);
  }
}

void FormWindow::SetKeys() {
  auto onKey = [this](const QKeySequence& key, std::function<void()> action) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [action] { RunGuarded(action); });
  };
  if (form_.OnHelpKey) onKey(Qt::Key_F1, [this] { form_.OnHelpKey(); });
  if (form_.OnQuitKey) onKey(Qt::CTRL | Qt::Key_Q, [this] { form_.OnQuitKey(); });
  if (form_.closeOnEscape) onKey(Qt::Key_Escape, [this] { close(); });
  if (menuBar_ != nullptr) {
    onKey(Qt::Key_F10, [this] { OpenMenuBar(); });
    // Alt pressed and let go with no other key in between; seen on its way to any widget of
    // the window, also one that takes the key itself.
    qApp->installEventFilter(this);
  }
}

// The first menu opens; the arrow keys move on from there, Escape leaves.
void FormWindow::OpenMenuBar() {
  for (QAction* action : menuBar_->actions()) {
    if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
      menuBar_->setActiveAction(action);
      return;
    }
  }
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Reaches the window when the focused widget left the key: an entry box leaves Return and
  // Enter, which it does not type.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  if (enter && plain && form_.defaultButton != nullptr) {
    auto it = components_.find(QApplication::focusWidget());
    if (it != components_.end() && it->second->Kind() == ComponentKind::Edit) {
      Button* button = form_.defaultButton;
      if (button->Enabled()) RunGuarded([button] { button->Click(); });
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void FormWindow::SetAnchors() {
  designWidth_ = form_.clientWidth;
  designHeight_ = form_.clientHeight;
  for (const Component* child : form_.Children()) {
    if (form_.clientWidth == 0) {
      designWidth_ = std::max(designWidth_, child->bounds.left + child->bounds.width);
    }
    if (form_.clientHeight == 0) {
      designHeight_ = std::max(designHeight_, child->bounds.top + child->bounds.height);
    }
  }
  for (const Component* child : form_.Children()) {
    const Bounds& b = child->bounds;
    const bool right = b.left + b.width == designWidth_;
    const bool bottom = b.top + b.height == designHeight_;
    if (right || bottom) anchors_.push_back({widgets_.at(child), b, right, bottom});
  }
  client_->installEventFilter(this);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  // A key that makes a shortcut (Alt+H) comes as ShortcutOverride only, not as KeyPress.
  if (menuBar_ != nullptr &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
       event->type() == QEvent::ShortcutOverride)) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (event->type() != QEvent::KeyRelease) {
        loneAlt_ = key == Qt::Key_Alt;
      } else if (key == Qt::Key_Alt && loneAlt_) {
        loneAlt_ = false;
        OpenMenuBar();
      }
    }
    return false;
  }
  if (watched == client_ && event->type() == QEvent::Resize) {
    const int dw = client_->width() - designWidth_;
    const int dh = client_->height() - designHeight_;
    for (const Anchor& a : anchors_) {
      a.widget->setGeometry(a.bounds.left, a.bounds.top,
                            std::max(0, a.bounds.width + (a.right ? dw : 0)),
                            std::max(0, a.bounds.height + (a.bottom ? dh : 0)));
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormWindow::setVisible(bool visible) {
  if (!applying_ && visible != form_.Visible()) {
    RunGuarded([this, visible] { visible ? form_.Show() : form_.Hide(); });
    return;
  }
  if (visible && !shownBefore_) {
    shownBefore_ = true;
    if (form_.centerOnDesktop) CenterOnDesktop();
  }
  QWidget::setVisible(visible);
}

// The frame the window manager puts around the window (the title bar, the borders) is known
// only once the window is on the screen; this much is allowed for when placing it before.
QMargins FormWindow::ExpectedFrame() const {
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  return {border, title + border, border, border};
}

// Centred on the screen's free area; where the window with its frame is larger than that area,
// its top left corner (the title bar) stays on the screen. A fixed window that cannot fit shows
// its client area in a scrolling view as large as the screen allows, so that every control can
// still be reached; one that fits is left as it is.
void FormWindow::CenterOnDesktop() {
  if (layout() != nullptr) layout()->activate();
  QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = ExpectedFrame();
  const QSize room = area.size().shrunkBy(frame);
  if (form_.borderStyle == BorderStyle::Single &&
      (width() > room.width() || height() > room.height())) {
    ScrollClientArea(room);
  }
  // A window that fits is centred as it always was; one that does not, with its frame.
  const QSize outer = scroller_ != nullptr ? size().grownBy(frame) : size();
  QPoint topLeft = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
  topLeft.setX(std::max(topLeft.x(), area.left()));
  topLeft.setY(std::max(topLeft.y(), area.top()));
  move(topLeft);
}

void FormWindow::ScrollClientArea(const QSize& room) {
  if (scroller_ != nullptr) return;
  auto* box = static_cast<QVBoxLayout*>(layout());
  const QSize whole = size();
  box->removeWidget(client_);
  scroller_ = new QScrollArea(this);
  scroller_->setObjectName(QStringLiteral("clientScroller"));
  scroller_->setFrameShape(QFrame::NoFrame);
  // No tab stop of its own: the tab order stays the form's; moving the focus scrolls to it.
  scroller_->setFocusPolicy(Qt::NoFocus);
  scroller_->setWidgetResizable(false);
  scroller_->setWidget(client_);
  box->addWidget(scroller_);
  box->setSizeConstraint(QLayout::SetDefaultConstraint);
  // Never larger than the whole window with both scroll bars; as large as the screen allows.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
  setMinimumSize(0, 0);
  setMaximumSize(whole + QSize(bar, bar));
  resize(std::min(room.width(), whole.width() + bar),
         std::min(room.height(), whole.height() + bar));
}

void FormWindow::ModelChanged(Component&, Change change) {
  switch (change) {
    case Change::Visible: {
      QScopedValueRollback<bool> applying(applying_, true);
      setVisible(form_.Visible());
      break;
    }
    case Change::Raise:
      if (isVisible()) {
        raise();
        activateWindow();
      }
      break;
    case Change::Caption:
      setWindowTitle(FromUtf8(form_.Caption()));
      break;
    case Change::Enabled:
      setEnabled(form_.Enabled());
      break;
    default:
      break;
  }
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The model decides: it hides the window, or its OnCloseRequest decides (and may end the
  // program). Qt learns whether the window went, so that quitting the application is not
  // held up by a window the model let go.
  RunGuarded([this] { form_.Close(); });
  event->setAccepted(!form_.Visible());
}

std::unique_ptr<FormWindow> BuildWindow(Form& form) {
  return std::make_unique<FormWindow>(form);
}

}  // namespace platform::qt
