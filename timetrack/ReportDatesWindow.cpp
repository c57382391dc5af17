#include "timetrack/ReportDatesWindow.h"

#include <utility>

#include "platform/BusyPointer.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "timetrack/BillingStatement.h"

namespace tovik {

namespace {

// Hides the wait window on every way out of a run.
class WaitShown {
 public:
  // The title goes on before the window shows, so a caption left from another use never appears.
  WaitShown(Form& wait_window, const std::string& title) : wait_window_(wait_window) {
    wait_window_.SetTitle(title);
    wait_window_.Show();
  }
  ~WaitShown() { wait_window_.Hide(); }
  WaitShown(const WaitShown&) = delete;
  WaitShown& operator=(const WaitShown&) = delete;

 private:
  Form& wait_window_;
};

// Marks a run in progress for as long as it lasts; what was left to do
// until it ended runs then.
class Running {
 public:
  // Both references are to members of the window, so the window must outlive the run.
  Running(bool& flag, std::vector<std::function<void()>>& when_idle)
      : flag_(flag), when_idle_(when_idle) {
    flag_ = true;
  }
  // The flag drops before the actions run, so an action may itself open the window or start a run.
  // The list is emptied first: whatever such a new run queues lands in a fresh list, not in the
  // one being walked.
  ~Running() {
    flag_ = false;
    std::vector<std::function<void()>> actions = std::exchange(when_idle_, {});
    for (auto& action : actions) action();
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& flag_;
  std::vector<std::function<void()>>& when_idle_;
};

}  // namespace

ReportDatesWindow::ReportDatesWindow(Platform& platform, ReportViewer& viewer, Form& wait_window,
                                     std::function<std::string()> log_file_path,
                                     std::function<float()> billing_rate)
    : Form(platform, "ReportDatesWindow"),
      viewer_(viewer),
      wait_window_(wait_window),
      log_file_path_(std::move(log_file_path)),
      billing_rate_(std::move(billing_rate)) {
  SetTitle("Tovik");
  SetIcon(TOVIK_ICON_PROGRAM);
  SetPlace({0, 0, 5940, 3390});
  Add("Panel3D1", ControlKind::kPanel, {120, 60, 5700, 360}).SetText("Report Dates");
  Control& from_panel = Add("FromPanel", ControlKind::kPanel, {120, 480, 2790, 700});
  from_panel.SetText(" From");
  // The place counts from the panel's corner, which is why both date boxes have the same one.
  from_box_ = &Add("FromBox", ControlKind::kTextBox, {120, 285, 2550, 330}, &from_panel);
  Control& through_panel = Add("ThroughPanel", ControlKind::kPanel, {3030, 480, 2790, 700});
  through_panel.SetText(" Through");
  through_box_ = &Add("ThroughBox", ControlKind::kTextBox, {120, 285, 2550, 330}, &through_panel);
  project_box_ = &Add("ProjectBox", ControlKind::kComboBox, {120, 1260, 2790, 330});
  this_week_ = &Add("ThisWeek", ControlKind::kButton, {3030, 1245, 900, 360});
  this_week_->SetText("This Week");
  this_month_ = &Add("ThisMonth", ControlKind::kButton, {3960, 1245, 930, 360});
  this_month_->SetText("This Month");
  this_year_ = &Add("ThisYear", ControlKind::kButton, {4920, 1245, 900, 360});
  this_year_->SetText("This Year");
  general_ = &Add("GeneralReport", ControlKind::kButton, {120, 1680, 2790, 400});
  general_->SetText("General Report");
  detailed_ = &Add("DetailedReport", ControlKind::kButton, {3030, 1680, 2790, 400});
  detailed_->SetText("Detailed Report");
  notepad_ = &Add("NotepadStatement", ControlKind::kButton, {120, 2150, 5700, 360});
  notepad_->SetText("Send Billing Statement to Notepad");
  printer_ = &Add("PrinterStatement", ControlKind::kButton, {120, 2570, 5700, 360});
  printer_->SetText("Send Billing Statement to Printer");
  cancel_ = &Add("Cancel", ControlKind::kButton, {2070, 2990, 1800, 340});
  cancel_->SetText("Cancel");

  // Tab order differs from the order of creation: the three date shortcuts come after the four
  // outputs, just before Cancel.
  Control* order[] = {from_box_, through_box_, project_box_, general_,   detailed_, notepad_,
                      printer_,  this_week_,   this_month_,  this_year_, cancel_};
  int tab_index = 0;
  for (Control* control : order) control->SetTabIndex(tab_index++);

  from_box_->on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kReturn) return;
    // Zeroing the key uses up the Enter before the focus moves on.
    key_ascii = 0;
    through_box_->SetFocus();
  };
  through_box_->on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kReturn) return;
    key_ascii = 0;
    Run(Output::kGeneral);
  };
  project_box_->on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kReturn) return;
    key_ascii = 0;
    general_->SetFocus();
  };
  this_week_->on_click = [this] { ThisWeek(); };
  this_month_->on_click = [this] { ThisMonth(); };
  this_year_->on_click = [this] { ThisYear(); };
  general_->on_click = [this] { Run(Output::kGeneral); };
  detailed_->on_click = [this] { Run(Output::kDetailed); };
  notepad_->on_click = [this] { Run(Output::kNotepad); };
  printer_->on_click = [this] { Run(Output::kPrinter); };
  cancel_->on_click = [this] { Hide(); };
  SetCancelControl(*cancel_);
}

void ReportDatesWindow::Open() {
  // While a statement waits for Notepad, window messages run: the table the
  // run works on stays as it is until the run is over.
  if (running_) {
    platform().Beep();
    return;
  }
  // While the window is up, its table stays as it is when the read fails:
  // the read goes into the table kept from the opening before last, swapped
  // in when it succeeds. A hidden window serves nothing until an opening
  // succeeds, so its table is read into at once, and a failed read leaves
  // the window empty, its boxes and list as its table. Either way the memory
  // of a table read before is used again.
  const bool keep_shown = visible();
  viewer_.Hide();
  ReportEntries& read = keep_shown ? spare_entries_ : entries_;
  if (!ReadReportEntriesInto(platform(), log_file_path_(), read, work_)) {
    if (!keep_shown) {
      from_box_->SetText("");
      through_box_->SetText("");
      project_box_->Clear();
    }
    platform().Beep();
    return;
  }
  if (keep_shown) std::swap(entries_, spare_entries_);
  from_box_->SetText(entries_.empty() ? "" : entries_.entry(0).date);
  through_box_->SetText(entries_.empty() ? "" : entries_.entry(entries_.size() - 1).date);
  project_box_->Clear();
  project_box_->AddItem(kAllProjects);
  for (const std::string& project : entries_.projects()) project_box_->AddItem(project);
  project_box_->SetListIndex(0);
  Show();
}

void ReportDatesWindow::ThisWeek() {
  const DateTime today = platform().Now();
  // Weekdays count from 1: on weekday 4 this goes back 3 days, on weekday 1 it gives today.
  from_box_->SetText(DateBefore(today, today.weekday - 1));
  through_box_->SetText(FormatDate(today));
}

void ReportDatesWindow::ThisMonth() {
  const DateTime today = platform().Now();
  const std::string date = FormatDate(today);
  // Keeps the month with its dash and everything from position 6, the year: 03-17-2024 becomes
  // 03-01-2024.
  from_box_->SetText(date.substr(0, 3) + "01-" + date.substr(6));
  through_box_->SetText(date);
}

void ReportDatesWindow::ThisYear() {
  const DateTime today = platform().Now();
  from_box_->SetText("01-01-" + FormatDate(today).substr(6));
  through_box_->SetText(FormatDate(today));
}

// Runs the action at once when no run is going on; otherwise it waits its turn, in order of
// arrival, for the end of the run.
void ReportDatesWindow::WhenIdle(std::function<void()> action) {
  if (!running_) {
    action();
    return;
  }
  when_idle_.push_back(std::move(action));
}

void ReportDatesWindow::Run(Output output) {
  if (running_) return;
  // Declared first, so destroyed last: the window still counts as running while the message box
  // below is open.
  Running running(running_, when_idle_);
  // Kept outside the block so that the wait window and the busy pointer are gone before the user
  // is told.
  std::string problem;
  {
    BusyPointer busy(platform());
    WaitShown wait(wait_window_, kWaitTitle);
    Hide();
    // The run reaches the entries through a pointer, so the table must not change until the output
    // is done.
    std::optional<ReportRun> run =
        PrepareRun(entries_, {from_box_->text(), through_box_->text(), project_box_->text()});
    if (!run) return;
    problem = Produce(output, *run);
  }
  if (!problem.empty()) platform().MessageBox(problem, mb::kOk | mb::kIconExclamation, "Tovik");
}

std::string ReportDatesWindow::Produce(Output output, const ReportRun& run) {
  const float rate = billing_rate_();
  const Tabulation tab = TabulateReport(run, work_);
  switch (output) {
    case Output::kGeneral:
    case Output::kDetailed: {
      if (output == Output::kGeneral) {
        report_text_ = GeneralReportText(run, tab, rate);
      } else {
        DetailedReportTextInto(run, tab, rate, report_text_, work_);
      }
      wait_window_.Hide();
      viewer_.ShowReport(report_text_);
      return "";
    }
    case Output::kPrinter:
      // A printer that fails ends the run without a word, as the report's own Print does.
      PrintStatement(platform(), run, tab, rate);
      return "";
    case Output::kNotepad:
      return NotepadProblemText(
          NotepadStatement(platform(), NotepadStatementLines(run, tab, rate)));
  }
  return "";
}

}  // namespace tovik
