// "ReportDatesWindow": the time reports' window. Time Reports reads the log
// into the reports' own table and opens it; the programmer picks a range
// (typed or preset), a project or "All Projects", and one of four outputs:
// the general or detailed report in the ReportViewer, or a billing
// statement to the printer or into Notepad.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "timetrack/ReportEntries.h"
#include "timetrack/ReportText.h"
#include "timetrack/ReportViewer.h"

namespace tovik {

class ReportDatesWindow final : public Form {
 public:
  static constexpr const char* kWaitTitle = "Tabulating Hours.....Please Wait...";

  enum class Output { kGeneral, kDetailed, kNotepad, kPrinter };

  // `wait_window` is the shared WaitWindow; `log_file_path` and
  // `billing_rate` give the settings at the moment they are needed.
  ReportDatesWindow(Platform& platform, ReportViewer& viewer, Form& wait_window,
                    std::function<std::string()> log_file_path,
                    std::function<float()> billing_rate);

  // Time Reports: hides the viewer, reads the log into the reports' table,
  // fills the boxes with the whole log's range and the project list, and
  // shows the window. A log that cannot be read beeps; a window on screen
  // stays as it was, a hidden one is left empty (its table, boxes and list)
  // until an opening succeeds. During a run (a statement waiting for
  // Notepad) it only beeps.
  void Open();

  // The presets: Through is today, From the Sunday that begins this week,
  // the first of this month, or 1 January of this year.
  void ThisWeek();
  void ThisMonth();
  void ThisYear();

  // A report run with the range and project in the boxes, on the table as
  // Open read it. The window is hidden whatever happens; a range or an entry
  // date that cannot be read abandons the run before anything is output.
  void Run(Output output);

  const ReportEntries& report_entries() const { return entries_; }
  // How the log's reading and the reports share out their work among threads.
  void set_work(const ReportWork& work) { work_ = work; }

  // True while a run goes on (a statement waiting for Notepad lets window
  // messages run). A closing of the program asked for with WhenIdle waits
  // until the run, and the message it ends with, are over.
  bool busy() const { return running_; }
  // Runs `action` at once when no run is going on, else right after it ends.
  void WhenIdle(std::function<void()> action);

  Control& from_box() { return *from_box_; }
  Control& through_box() { return *through_box_; }
  Control& project_box() { return *project_box_; }
  Control& this_week() { return *this_week_; }
  Control& this_month() { return *this_month_; }
  Control& this_year() { return *this_year_; }
  Control& general_report() { return *general_; }
  Control& detailed_report() { return *detailed_; }
  Control& notepad_statement() { return *notepad_; }
  Control& printer_statement() { return *printer_; }
  Control& cancel() { return *cancel_; }

 protected:
  void OnLoad() override { Centre(); }

 private:
  // The run's output once its dates are read; returns what to tell the user, if anything.
  std::string Produce(Output output, const ReportRun& run);

  ReportViewer& viewer_;
  Form& wait_window_;
  std::function<std::string()> log_file_path_;
  std::function<float()> billing_rate_;
  ReportWork work_;
  ReportEntries entries_;
  ReportEntries spare_entries_;
  // The last report's text, whose memory the next report uses.
  std::string report_text_;
  bool running_ = false;
  std::vector<std::function<void()>> when_idle_;

  Control* from_box_;
  Control* through_box_;
  Control* project_box_;
  Control* this_week_;
  Control* this_month_;
  Control* this_year_;
  Control* general_;
  Control* detailed_;
  Control* notepad_;
  Control* printer_;
  Control* cancel_;
};

}  // namespace tovik
