#include "platform/qt/Widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/qt/Accessibility.h"
#include "platform/qt/ErrorBox.h"
#include "platform/qt/Look.h"

namespace platform::qt {
namespace {

// The colours set in one palette change: each change compares, resolves and hands the palette
// on to the widget's children.
void SetColors(QWidget& widget,
               std::initializer_list<std::pair<QPalette::ColorRole, Color>> colors) {
  QPalette p = widget.palette();
  for (const auto& [role, color] : colors) p.setColor(role, ToQColor(color));
  widget.setPalette(p);
}

Qt::Alignment ToQAlignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::Right:
      return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

void ApplyCursor(QWidget& widget, Cursor cursor) {
  if (cursor == Cursor::Hand) widget.setCursor(Qt::PointingHandCursor);
  if (cursor == Cursor::Arrow) widget.setCursor(Qt::ArrowCursor);
}

QTextCharFormat ToCharFormat(const TextAttributes& a) {
  QTextCharFormat format;
  format.setFont(ToQFont(Font{a.name, PointsToHeight(a.size), a.color, a.bold, false}));
  format.setForeground(ToQColor(a.color));
  return format;
}

}  // namespace

LabelView::LabelView(Label& label, QWidget* parent)
    : QLabel(parent), Binding(*this, label), label_(label) {
  setTextFormat(Qt::PlainText);
  setAlignment(ToQAlignment(label.alignment));
  SetColors(*this, {{QPalette::WindowText, label.font.color}, {QPalette::Window, label.color}});
  // A label on a container of its own colour paints nothing behind its text: the result looks
  // the same, and a label that overlaps a neighbour (the frame headings reach into the unit
  // captions below them) cannot cut the neighbour's text off.
  const bool sameAsContainer = label.Parent() != nullptr && label.Parent()->color == label.color;
  setAutoFillBackground(!label.transparent && !sameAsContainer);
  ApplyCursor(*this, label.cursor);
  ShowCaption();
}

void LabelView::ShowCaption() {
  setText(FromUtf8(label_.Caption()));
  const Bounds& b = label_.bounds;
  const int width = std::max(b.width, fontMetrics().horizontalAdvance(text()));
  int left = b.left;
  if (label_.alignment == Alignment::Right) left -= width - b.width;
  if (label_.alignment == Alignment::Center) left -= (width - b.width) / 2;
  setGeometry(left, b.top, width, b.height);
}

void LabelView::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void LabelView::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) RunGuarded([this] { label_.Click(); });
}

void LabelView::Refresh(Change change) {
  if (change == Change::Caption) ShowCaption();
}

ButtonView::ButtonView(Button& button, QWidget* parent)
    : QPushButton(parent), Binding(*this, button), button_(button) {
  setText(FromUtf8(button.Caption()));
  connect(this, &QPushButton::clicked, this, [this] { RunGuarded([this] { button_.Click(); }); });
}

void ButtonView::Refresh(Change change) {
  if (change == Change::Caption) setText(FromUtf8(button_.Caption()));
}

RadioView::RadioView(RadioButton& radio, QWidget* parent)
    : QRadioButton(parent), Binding(*this, radio), radio_(radio) {
  setText(FromUtf8(radio.Caption()));
  SetColors(*this, {{QPalette::WindowText, radio.font.color}});
  ShowChecked();
}

void RadioView::nextCheckState() {
  RunGuarded([this] { radio_.Click(); });
  ShowChecked();
}

void RadioView::Refresh(Change change) {
  if (change == Change::Checked) ShowChecked();
  if (change == Change::Caption) setText(FromUtf8(radio_.Caption()));
}

void RadioView::ShowChecked() {
  const bool checked = radio_.Checked();
  ShowTabStop();
  if (isChecked() == checked) return;
  if (checked) {
    setChecked(true);
    return;
  }
  // An exclusive group keeps its checked button; the model may leave none checked.
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(true);
}

// Only the checked button of a group is a tab stop: Tab enters the group on it and leaves the
// group from it. Qt moves the stop to a button only when it takes the focus, so a button checked
// by the program would leave the stop on the first one of the group.
// While none is checked, each is.
void RadioView::ShowTabStop() {
  if (parentWidget() == nullptr) return;
  const auto group = parentWidget()->findChildren<RadioView*>(Qt::FindDirectChildrenOnly);
  const bool anyChecked = std::any_of(group.begin(), group.end(),
                                      [](const RadioView* b) { return b->radio_.Checked(); });
  for (RadioView* b : group) {
    const bool stop = !anyChecked || b->radio_.Checked();
    b->setFocusPolicy(stop ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                           : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
  }
}

PanelView::PanelView(platform::Panel& panel, QWidget* parent)
    : QFrame(parent), Binding(*this, panel) {
  switch (panel.bevelOuter) {
    case BevelCut::None:
      setFrameStyle(QFrame::NoFrame);
      break;
    case BevelCut::Raised:
      setFrameStyle(QFrame::Panel | QFrame::Raised);
      break;
    case BevelCut::Lowered:
      setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
  }
  setLineWidth(1);
  SetColors(*this, {{QPalette::Window, panel.color}});
  setAutoFillBackground(true);
}

BevelView::BevelView(Bevel& bevel, QWidget* parent)
    : QWidget(parent), Binding(*this, bevel), bevel_(bevel) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelView::paintEvent(QPaintEvent*) {
  if (bevel_.style == BevelCut::None) return;
  const bool raised = bevel_.style == BevelCut::Raised;
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  const QColor& upper = raised ? light : dark;
  const QColor& lower = raised ? dark : light;
  const int r = width() - 1;
  const int b = height() - 1;
  QPainter p(this);
  if (bevel_.shape == BevelShape::BottomLine) {
    p.setPen(upper);
    p.drawLine(0, b - 1, r, b - 1);
    p.setPen(lower);
    p.drawLine(0, b, r, b);
    return;
  }
  p.setPen(upper);
  p.drawLine(0, 0, r, 0);
  p.drawLine(0, 0, 0, b);
  p.setPen(lower);
  p.drawLine(0, b, r, b);
  p.drawLine(r, 0, r, b);
}

ImageView::ImageView(Image& image, QWidget* parent) : QLabel(parent), Binding(*this, image) {
  setPixmap(QPixmap(FromUtf8(image.resource)));
  setScaledContents(image.stretch);
}

RichTextView::RichTextView(RichEdit& richEdit, QWidget* parent)
    : QTextEdit(parent), Binding(*this, richEdit), richEdit_(richEdit) {
  setReadOnly(richEdit.readOnly);
  // Read-only, yet with a caret the arrow keys move: a screen reader reads the text line by
  // line as the caret goes.
  if (richEdit.readOnly) {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  setLineWrapMode(richEdit.wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  const Qt::ScrollBarPolicy bars =
      richEdit.scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setHorizontalScrollBarPolicy(bars);
  setVerticalScrollBarPolicy(bars);
  ApplyCursor(*viewport(), richEdit.cursor);
  Rebuild();
}

void RichTextView::focusInEvent(QFocusEvent* event) {
  HoldCaretUntilFocus(*this);
  QTextEdit::focusInEvent(event);
}

void RichTextView::Flush() {
  if (pending_) Rebuild();
}

void RichTextView::Refresh(Change change) {
  if (change != Change::Text && change != Change::Attributes) return;
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] { Flush(); });
}

void RichTextView::Rebuild() {
  pending_ = false;
  const std::string& text = richEdit_.Text();
  const int n = static_cast<int>(text.size());
  const QTextCharFormat body = ToCharFormat(richEdit_.DefAttributes());
  // Built aside and put in place at once: filled in place, every piece of text would reach a
  // screen reader as a change of its own, hundreds of them, and hold the reader up for seconds.
  QTextDocument* old = document();
  auto* built = new QTextDocument(this);
  built->setDefaultFont(old->defaultFont());
  built->setDocumentMargin(old->documentMargin());
  built->setUndoRedoEnabled(false);
  QTextCursor cursor(built);
  cursor.setBlockCharFormat(body);
  for (int i = 0; i < n;) {
    if (text[i] == '\r' || text[i] == '\n') {
      const bool pair = text[i] == '\r' && i + 1 < n && text[i + 1] == '\n';
      cursor.insertBlock(QTextBlockFormat(), body);
      i += pair ? 2 : 1;
      continue;
    }
    const TextAttributes& a = richEdit_.AttributesAt(i);
    int end = i + 1;
    while (end < n && text[end] != '\r' && text[end] != '\n' && richEdit_.AttributesAt(end) == a)
      ++end;
    cursor.insertText(FromBytes(text.substr(i, end - i)), ToCharFormat(a));
    i = end;
  }
  built->setUndoRedoEnabled(old->isUndoRedoEnabled());
  // The first document belongs to Qt's text control, which deletes it when it is replaced.
  const bool ours = old->parent() == this;
  setDocument(built);
  if (ours) delete old;
  moveCursor(QTextCursor::Start);
}

ContainerView::ContainerView(Component& component, QWidget* parent)
    : QWidget(parent), Binding(*this, component) {}

}  // namespace platform::qt
