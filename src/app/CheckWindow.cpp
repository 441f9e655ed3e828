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

constexpr int kResultRows = 10;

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

QLineEdit* NumberBox(QWidget* parent, const QString& name, char decimalKey, bool minus = false) {
  auto* box = new QLineEdit(parent);
  box->setAccessibleName(name);
  box->installEventFilter(new NumberKeys(box, decimalKey, minus));
  return box;
}

void AddRow(QFormLayout* form, const QString& caption, QWidget* field) {
  auto* label = new QLabel(caption);
  label->setBuddy(field);
  form->addRow(label, field);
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
  gas_->setAccessibleName("Gas");
  for (const standards::Gas& g : standards::GasTable()) gas_->addItem(g.name, QString(g.name));
  gas_->addItem("Typed gas", QString(check::kTypedGas));
  AddRow(gasForm, "&Gas:", gas_);
  molarMass_ = NumberBox(gasGroup, "Molar mass, g/mol", decimalKey);
  AddRow(gasForm, "&Molar mass, g/mol:", molarMass_);
  gamma_ = NumberBox(gasGroup, "Ratio of specific heats", decimalKey);
  AddRow(gasForm, "&Ratio of specific heats:", gamma_);
  tc_ = NumberBox(gasGroup, "Critical temperature, K", decimalKey);
  AddRow(gasForm, "Critical &temperature, K:", tc_);
  pc_ = NumberBox(gasGroup, "Critical pressure, bar a", decimalKey);
  AddRow(gasForm, "Critical &pressure, bar a:", pc_);
  omega_ = NumberBox(gasGroup, "Acentric factor", decimalKey, true);
  AddRow(gasForm, "&Acentric factor:", omega_);
  inputs->addWidget(gasGroup);

  auto* valveGroup = new QGroupBox("Valve and compressibility", this);
  auto* valveForm = new QFormLayout(valveGroup);
  style_ = new QComboBox(valveGroup);
  style_->setAccessibleName("Valve style");
  for (const standards::ValveStyle& s : standards::ValveStyles()) {
    style_->addItem(QString("%1 (xT %2)").arg(s.name).arg(s.xt, 0, 'f', 2), QString(s.name));
    style_->setItemData(style_->count() - 1, QString(s.description), Qt::ToolTipRole);
  }
  style_->addItem("Typed xT", QString(check::kTypedXt));
  AddRow(valveForm, "&Valve style:", style_);
  xt_ = NumberBox(valveGroup, "Pressure differential ratio factor xT", decimalKey);
  AddRow(valveForm, "&xT:", xt_);
  zChoice_ = new QComboBox(valveGroup);
  zChoice_->setAccessibleName("Compressibility Z from");
  zChoice_->addItem("Peng-Robinson at the inlet");
  zChoice_->addItem("Typed Z");
  AddRow(valveForm, "&Z from:", zChoice_);
  z_ = NumberBox(valveGroup, "Compressibility Z", decimalKey);
  AddRow(valveForm, "T&yped Z:", z_);
  auto* piping = new QLabel(
      "Valve and pipe sizes are not taken: the valve is sized between pipes of its own size "
      "(Fp = 1, xTP = xT).",
      valveGroup);
  piping->setWordWrap(true);
  valveForm->addRow(piping);
  inputs->addWidget(valveGroup);
  top->addLayout(inputs);

  results_ = new QGroupBox(this);
  auto* resultForm = new QFormLayout(results_);
  for (int i = 0; i < kResultRows; ++i) {
    Row row{new QLabel(results_), new QLineEdit(results_)};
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
  verdict_->setAccessibleName("Verdict");
  // Reached with Tab like a box, so a screen-reader user can read it again.
  verdict_->setFocusPolicy(Qt::StrongFocus);
  verdict_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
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
  for (QLineEdit* box : {molarMass_, gamma_, tc_, pc_, omega_, xt_, z_})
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
  // The boxes a choice makes unused are greyed, and skipped by Tab.
  const bool typedGas = inputs_.gas == check::kTypedGas;
  for (QLineEdit* box : {molarMass_, gamma_, tc_, pc_, omega_}) box->setEnabled(typedGas);
  xt_->setEnabled(inputs_.style == check::kTypedXt);
  z_->setEnabled(inputs_.zChoice == check::ZChoice::Typed);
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
  results_->setTitle(ModeTitle(outcome_.design.mode));
  for (int i = 0; i < kResultRows; ++i) {
    const Row& row = rows_[static_cast<size_t>(i)];
    const bool shown = i < static_cast<int>(outcome_.lines.size());
    row.label->setVisible(shown);
    row.value->setVisible(shown);
    if (!shown) continue;
    const check::Line& line = outcome_.lines[static_cast<size_t>(i)];
    row.label->setText(QString::fromStdString(line.label) + ":");
    row.value->setText(QString::fromStdString(line.value));
    row.value->setAccessibleName(QString::fromStdString(line.label));
  }
  const bool alarm =
      outcome_.verdict == check::Verdict::Disagree || outcome_.verdict == check::Verdict::Refused;
  // Dark red and dark green on the light face read on every desktop: the window keeps the
  // program's light palette.
  verdict_->setStyleSheet(alarm ? "color: #a00000; font-weight: bold;" : "color: #005a00;");
  const QString text = QString::fromStdString(outcome_.verdictText);
  verdict_->setText(text);
  verdict_->setAccessibleDescription(text);
  if (outcome_.verdictText != lastVerdict_) {
    lastVerdict_ = outcome_.verdictText;
    QAccessibleEvent described(verdict_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    // A reader does not speak a changed description: the window's announcer speaks the verdict
    // wherever the focus is, when its kind changes (the design and the standard come apart or
    // together) and, while the user works in this window, when its words change. Typing in the
    // main window changes the digits at every key; those are not read out each time.
    if (isVisible() && (outcome_.verdict != lastKind_ || isActiveWindow()))
      announcer_->Say("Verdict: " + text);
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
