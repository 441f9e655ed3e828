#include "app/CheckWindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/State.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/ErrorBox.h"
#include "platform/qt/LightPalette.h"
#include "standards/Gases.h"
#include "standards/ValveStyles.h"

namespace app {

namespace {

constexpr int kResultRows = 11;

// The number boxes of the check take digits and one point (a minus only where `minus`); the
// locale's decimal key types the point, as in the main window's boxes, so a number is written
// with the point in every locale. Editing and moving keys pass untouched.
class NumberKeys : public QObject {
 public:
  NumberKeys(QObject* parent, char decimalKey, bool minus)
      : QObject(parent), decimalKey_(decimalKey), minus_(minus) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint()) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    QChar c = text.at(0);
    if (c.unicode() == static_cast<unsigned char>(decimalKey_)) c = '.';
    const QString rest = box->hasSelectedText()
                             ? box->text().remove(box->selectionStart(), box->selectedText().size())
                             : box->text();
    const int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const bool ok = c.isDigit() || (c == '.' && !rest.contains('.')) ||
                    (c == '-' && minus_ && at == 0 && !rest.startsWith('-'));
    if (ok && c != text.at(0)) box->insert(QString(c));  // the locale's key: the point
    return !ok || c != text.at(0);
  }

 private:
  char decimalKey_;
  bool minus_;
};

// A text box that a screen reader hears of as it gets the focus, before its caret moves (see
// HoldCaretUntilFocus): the reader names the box, then reads its text, once.
class TextBox : public QLineEdit {
 public:
  explicit TextBox(QWidget* parent) : QLineEdit(parent) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    platform::qt::HoldCaretUntilFocus(*this);
    QLineEdit::focusInEvent(event);
  }
};

QLineEdit* NumberBox(QWidget* parent, char decimalKey, bool minus = false) {
  auto* box = new TextBox(parent);
  box->installEventFilter(new NumberKeys(box, decimalKey, minus));
  return box;
}

// A field with its caption, which is also its name for a screen reader: a reader names a field
// by the label that points at it, so the two must say the same ("&Gas:" names the box "Gas").
void AddRow(QFormLayout* form, const QString& caption, QWidget* field) {
  auto* label = new QLabel(caption);
  label->setBuddy(field);
  QString name = caption;
  const qsizetype mnemonic = name.indexOf(QChar('&'));
  if (mnemonic >= 0) name.remove(mnemonic, 1);
  if (name.endsWith(QString(":"))) name.chop(1);
  field->setAccessibleName(name);
  form->addRow(label, field);
}

// A reader names a list box by its label and does not say its choice when it arrives there: the
// choice is its description too.
void DescribeChoice(QComboBox* box) {
  const QString text = box->currentData(Qt::DisplayRole).toString();
  const QString tip = box->currentData(Qt::ToolTipRole).toString();
  box->setAccessibleDescription(tip.isEmpty() ? text : text + ", " + tip);
}

const char* ModeTitle(engine::CalcType mode) {
  return mode == engine::CalcType::ctFlow ? "Result by the standard: flow"
         : mode == engine::CalcType::ctCV ? "Result by the standard: CV"
                                          : "Result by the standard: pressure drop";
}

}  // namespace

CheckWindow::CheckWindow(window::TfrmCorvane& frm, platform::RegistryFactory& store,
                         char decimalKey)
    : QWidget(nullptr, Qt::Window), frm_(frm), store_(store) {
  setWindowTitle("IEC 60534-2-1 check - Brevanto");
  setAccessibleName("IEC 60534-2-1 check");
  setPalette(platform::qt::LightPalette());
  setAutoFillBackground(true);
  platform::qt::RunGuarded(
      [&] { inputs_ = check::LoadCheckInputs(store_, engine::State.UserName); });
  Build(decimalKey);
  ShowInputs();
  follower_ = std::make_unique<check::WindowFollower>(frm_, [this] { ScheduleRefresh(); });
  Refresh();
}

CheckWindow::~CheckWindow() {
  follower_.reset();
  // A window that goes with the program gets no hide event of ours: its choices are saved here.
  if (isVisible()) platform::qt::RunGuarded([&] { SaveChoices(); });
}

void CheckWindow::Build(char decimalKey) {
  auto* top = new QVBoxLayout(this);
  auto* intro = new QLabel(
      "Follows the main window's mode and boxes and sizes the same case by IEC 60534-2-1 "
      "with the gas, valve and compressibility below.",
      this);
  intro->setWordWrap(true);
  top->addWidget(intro);

  auto* inputs = new QHBoxLayout;
  auto* gasGroup = new QGroupBox("Gas", this);
  auto* gasForm = new QFormLayout(gasGroup);
  gas_ = new QComboBox(gasGroup);
  for (const standards::Gas& g : standards::GasTable()) gas_->addItem(g.name, QString(g.name));
  gas_->addItem("Typed gas", QString(check::kTypedGas));
  AddRow(gasForm, "&Gas:", gas_);
  molarMass_ = NumberBox(gasGroup, decimalKey);
  AddRow(gasForm, "&Molar mass, g/mol:", molarMass_);
  gamma_ = NumberBox(gasGroup, decimalKey);
  AddRow(gasForm, "&Ratio of specific heats:", gamma_);
  tc_ = NumberBox(gasGroup, decimalKey);
  AddRow(gasForm, "Critical &temperature, K:", tc_);
  pc_ = NumberBox(gasGroup, decimalKey);
  AddRow(gasForm, "Critical &pressure, bar a:", pc_);
  omega_ = NumberBox(gasGroup, decimalKey, true);
  AddRow(gasForm, "&Acentric factor:", omega_);
  inputs->addWidget(gasGroup);

  auto* valveGroup = new QGroupBox("Valve and compressibility", this);
  auto* valveForm = new QFormLayout(valveGroup);
  style_ = new QComboBox(valveGroup);
  for (const standards::ValveStyle& s : standards::ValveStyles()) {
    style_->addItem(QString("%1 (xT %2)").arg(s.name).arg(s.xt, 0, 'f', 2), QString(s.name));
    style_->setItemData(style_->count() - 1, QString(s.description), Qt::ToolTipRole);
  }
  style_->addItem("Typed xT", QString(check::kTypedXt));
  AddRow(valveForm, "&Valve style:", style_);
  xt_ = NumberBox(valveGroup, decimalKey);
  AddRow(valveForm, "Typed &xT:", xt_);
  xt_->setAccessibleDescription("pressure differential ratio factor");
  zChoice_ = new QComboBox(valveGroup);
  zChoice_->addItem("Peng-Robinson at the inlet");
  zChoice_->addItem("Typed Z");
  AddRow(valveForm, "Compressibility &Z from:", zChoice_);
  z_ = NumberBox(valveGroup, decimalKey);
  AddRow(valveForm, "T&yped Z:", z_);
  valve_ = NumberBox(valveGroup, decimalKey);
  AddRow(valveForm, "Valve siz&e, mm:", valve_);
  pipeIn_ = NumberBox(valveGroup, decimalKey);
  AddRow(valveForm, "&Inlet pipe, mm:", pipeIn_);
  pipeOut_ = NumberBox(valveGroup, decimalKey);
  AddRow(valveForm, "&Outlet pipe, mm:", pipeOut_);
  for (QLineEdit* box : {valve_, pipeIn_, pipeOut_})
    box->setAccessibleDescription("optional; an empty pipe is of the valve's size");
  // One line: a wrapped label in a form is given the height of a single line and cut off.
  auto* piping = new QLabel("No pipes: Fp = 1 and xTP = xT.", valveGroup);
  valveForm->addRow(piping);
  inputs->addWidget(valveGroup);
  top->addLayout(inputs);

  results_ = new QGroupBox(this);
  auto* resultForm = new QFormLayout(results_);
  for (int i = 0; i < kResultRows; ++i) {
    Row row{new QLabel(results_), new TextBox(results_), true, {}, {}};
    row.value->setReadOnly(true);
    row.value->setAccessibleDescription("result");
    row.label->setBuddy(row.value);
    resultForm->addRow(row.label, row.value);
    rows_.push_back(row);
  }
  top->addWidget(results_);

  auto* verdictCaption = new QLabel("Ver&dict:", this);
  verdict_ = new QLabel(this);
  verdict_->setWordWrap(true);
  verdict_->setFrameShape(QFrame::StyledPanel);
  verdict_->setMargin(6);
  // Its name is its text (Qt's own for a label), read after the caption that points at it.
  // Reached with Tab like a box, so a screen-reader user can read it again.
  // (after the interaction flags, which would make it a stop for clicks only).
  verdict_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  verdict_->setFocusPolicy(Qt::StrongFocus);
  verdictCaption->setBuddy(verdict_);
  top->addWidget(verdictCaption);
  top->addWidget(verdict_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* close = new QPushButton("Close", this);
  buttons->addWidget(close);
  top->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  announcer_ = new platform::qt::Announcer(this);

  auto changed = [this] {
    if (showing_) return;
    ReadInputs();
    Refresh();
  };
  for (QLineEdit* box : {molarMass_, gamma_, tc_, pc_, omega_, xt_, z_, valve_, pipeIn_, pipeOut_})
    connect(box, &QLineEdit::textEdited, this, changed);
  for (QComboBox* box : {gas_, style_, zChoice_})
    connect(box, &QComboBox::currentIndexChanged, this, changed);
}

void CheckWindow::ShowInputs() {
  showing_ = true;
  auto select = [](QComboBox* box, const std::string& data) {
    const int i = box->findData(QString::fromStdString(data));
    if (i >= 0) box->setCurrentIndex(i);
  };
  select(gas_, inputs_.gas);
  select(style_, inputs_.style);
  zChoice_->setCurrentIndex(inputs_.zChoice == check::ZChoice::Typed ? 1 : 0);
  molarMass_->setText(QString::fromStdString(inputs_.molarMass));
  gamma_->setText(QString::fromStdString(inputs_.gamma));
  tc_->setText(QString::fromStdString(inputs_.tcKelvin));
  pc_->setText(QString::fromStdString(inputs_.pcBar));
  omega_->setText(QString::fromStdString(inputs_.acentric));
  xt_->setText(QString::fromStdString(inputs_.xt));
  z_->setText(QString::fromStdString(inputs_.z));
  valve_->setText(QString::fromStdString(inputs_.valveMm));
  pipeIn_->setText(QString::fromStdString(inputs_.pipeInMm));
  pipeOut_->setText(QString::fromStdString(inputs_.pipeOutMm));
  showing_ = false;
  ReadInputs();
}

void CheckWindow::ReadInputs() {
  inputs_.gas = gas_->currentData().toString().toStdString();
  inputs_.style = style_->currentData().toString().toStdString();
  inputs_.zChoice =
      zChoice_->currentIndex() == 1 ? check::ZChoice::Typed : check::ZChoice::PengRobinson;
  inputs_.molarMass = molarMass_->text().toStdString();
  inputs_.gamma = gamma_->text().toStdString();
  inputs_.tcKelvin = tc_->text().toStdString();
  inputs_.pcBar = pc_->text().toStdString();
  inputs_.acentric = omega_->text().toStdString();
  inputs_.xt = xt_->text().toStdString();
  inputs_.z = z_->text().toStdString();
  inputs_.valveMm = valve_->text().toStdString();
  inputs_.pipeInMm = pipeIn_->text().toStdString();
  inputs_.pipeOutMm = pipeOut_->text().toStdString();
  // The boxes a choice makes unused are greyed, and skipped by Tab.
  const bool typedGas = inputs_.gas == check::kTypedGas;
  for (QLineEdit* box : {molarMass_, gamma_, tc_, pc_, omega_}) box->setEnabled(typedGas);
  xt_->setEnabled(inputs_.style == check::kTypedXt);
  z_->setEnabled(inputs_.zChoice == check::ZChoice::Typed);
  for (QComboBox* box : {gas_, style_, zChoice_}) DescribeChoice(box);
}

void CheckWindow::ScheduleRefresh() {
  // A keystroke in the main window changes several boxes in a row; the check follows once,
  // after the last of them.
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    Refresh();
  });
}

void CheckWindow::Refresh() {
  outcome_ = check::Evaluate(frm_, engine::State.calcType, inputs_);
  // Only what changed is written: each change is an event for a screen reader, and a reader that
  // gets a flood of them drops some, the announcement of the verdict among them.
  if (!shownMode_ || *shownMode_ != outcome_.design.mode) {
    shownMode_ = outcome_.design.mode;
    results_->setTitle(ModeTitle(outcome_.design.mode));
  }
  for (int i = 0; i < kResultRows; ++i) {
    Row& row = rows_[static_cast<size_t>(i)];
    const bool shown = i < static_cast<int>(outcome_.lines.size());
    if (row.shown != shown) {
      row.shown = shown;
      row.label->setVisible(shown);
      row.value->setVisible(shown);
    }
    if (!shown) continue;
    const check::Line& line = outcome_.lines[static_cast<size_t>(i)];
    if (row.caption != line.label) {
      row.caption = line.label;
      row.label->setText(QString::fromStdString(line.label) + ":");
      row.value->setAccessibleName(QString::fromStdString(line.label));
    }
    if (row.text != line.value) {
      row.text = line.value;
      row.value->setText(QString::fromStdString(line.value));
    }
  }
  const bool alarm =
      outcome_.verdict == check::Verdict::Disagree || outcome_.verdict == check::Verdict::Refused;
  // Dark red and dark green on the light face read on every desktop: the window keeps the
  // program's light palette.
  if (!shownAlarm_ || *shownAlarm_ != alarm) {
    shownAlarm_ = alarm;
    verdict_->setStyleSheet(alarm ? "color: #a00000; font-weight: bold;" : "color: #005a00;");
  }
  // The label wraps its lines: a number is never parted from its unit or its symbol.
  const QString text =
      QString::fromStdString(check::KeepNumbersWithTheirWords(outcome_.verdictText));
  if (outcome_.verdictText != lastVerdict_) verdict_->setText(text);
  if (outcome_.verdictText != lastVerdict_) {
    lastVerdict_ = outcome_.verdictText;
    // A reader does not speak a changed description: the window's announcer speaks the verdict
    // wherever the focus is, when its kind changes (the design and the standard come apart or
    // together) and, while the user works in this window, when its words change. Typing in the
    // main window changes the digits at every key; those are not read out each time. It speaks
    // on the next turn of the loop, after the change that caused it has been told (a list box's
    // new choice), so that it is not cut short by it.
    if (isVisible() && (outcome_.verdict != lastKind_ || isActiveWindow())) {
      announcement_ = "Verdict: " + text;
      if (!announcing_) {
        announcing_ = true;
        QTimer::singleShot(0, this, [this] {
          announcing_ = false;
          announcer_->Say(announcement_);
        });
      }
    }
  }
  lastKind_ = outcome_.verdict;
}

QString CheckWindow::Announced() const {
  return announcer_->Message();
}

void CheckWindow::SaveChoices() {
  check::SaveCheckInputs(store_, engine::State.UserName, inputs_);
}

void CheckWindow::hideEvent(QHideEvent* event) {
  platform::qt::RunGuarded([&] { SaveChoices(); });
  QWidget::hideEvent(event);
}

void CheckWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace app
