#pragma once
// The IEC 60534-2-1 check window: a companion of the main window that follows its mode and
// boxes as they change, sizes the case again by the standard with its own gas, valve and Z
// (check::Evaluate) and says in plain words where the two methods disagree. It is made the
// first time it is asked for, never at start-up.
//
// Its choices are kept per user under the check's own key of the store, saved when the window
// is hidden or closed; the main window's values and their save are not touched.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/CheckSettings.h"
#include "check/IecCheck.h"
#include "platform/model/Services.h"
#include "window/Corvane.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform::qt {
class Announcer;
}

namespace app {

class CheckWindow : public QWidget {
 public:
  CheckWindow(window::TfrmCorvane& frm, platform::RegistryFactory& store, char decimalKey);
  ~CheckWindow() override;

  const check::CheckInputs& Inputs() const { return inputs_; }
  // The last evaluation, as shown.
  const check::CheckOutcome& Outcome() const { return outcome_; }
  // Evaluates the case now (the window also does it after each change of the main window).
  void Refresh();
  // Saves the choices into the check's key; failures propagate (AppError).
  void SaveChoices();

  // The widgets, for tests and for the screenshots' captions.
  QComboBox* GasBox() const { return gas_; }
  QComboBox* StyleBox() const { return style_; }
  QLineEdit* XtBox() const { return xt_; }
  QLabel* VerdictLabel() const { return verdict_; }
  QLineEdit* MolarMassBox() const { return molarMass_; }
  QLineEdit* GammaBox() const { return gamma_; }
  QLineEdit* CriticalTemperatureBox() const { return tc_; }
  QLineEdit* CriticalPressureBox() const { return pc_; }
  QLineEdit* AcentricBox() const { return omega_; }
  QComboBox* ZChoiceBox() const { return zChoice_; }
  QLineEdit* ZBox() const { return z_; }
  QLineEdit* ValveSizeBox() const { return valve_; }
  QLineEdit* InletPipeBox() const { return pipeIn_; }
  QLineEdit* OutletPipeBox() const { return pipeOut_; }
  // What the window last told a screen reader of its verdict ("" before the first change).
  QString Announced() const;
  QLineEdit* ResultBox(int row) const { return rows_[static_cast<size_t>(row)].value; }
  QLabel* ResultLabel(int row) const { return rows_[static_cast<size_t>(row)].label; }

 protected:
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Row {
    QLabel* label;
    QLineEdit* value;
    bool shown;           // as last shown
    std::string caption;  // the line's label, as last shown
    std::string text;     // its value, as last shown
  };
  void Build(char decimalKey);
  void ShowInputs();
  void ReadInputs();
  void ScheduleRefresh();

  window::TfrmCorvane& frm_;
  platform::RegistryFactory& store_;
  check::CheckInputs inputs_;
  check::CheckOutcome outcome_;
  std::unique_ptr<check::WindowFollower> follower_;
  bool refreshPending_ = false;
  bool showing_ = false;  // filling the boxes from inputs_: their edits are not choices
  std::string lastVerdict_;
  std::optional<engine::CalcType> shownMode_;
  std::optional<bool> shownAlarm_;
  check::Verdict lastKind_ = check::Verdict::Incomplete;
  QString announcement_;  // the verdict to be spoken on the next turn of the loop
  bool announcing_ = false;

  QComboBox* gas_ = nullptr;
  QLineEdit* molarMass_ = nullptr;
  QLineEdit* gamma_ = nullptr;
  QLineEdit* tc_ = nullptr;
  QLineEdit* pc_ = nullptr;
  QLineEdit* omega_ = nullptr;
  QComboBox* style_ = nullptr;
  QLineEdit* xt_ = nullptr;
  QComboBox* zChoice_ = nullptr;
  QLineEdit* z_ = nullptr;
  QLineEdit* valve_ = nullptr;
  QLineEdit* pipeIn_ = nullptr;
  QLineEdit* pipeOut_ = nullptr;
  QGroupBox* results_ = nullptr;
  std::vector<Row> rows_;
  QLabel* verdict_ = nullptr;
  platform::qt::Announcer* announcer_ = nullptr;
};

}  // namespace app
