// "ReportViewer": shows the text of the last general or detailed report,
// prints it after a confirmation and copies it to the clipboard.
#pragma once

#include <string>

#include "platform/forms/Form.h"

namespace tovik {

class ReportViewer final : public Form {
 public:
  static constexpr const char* kPrintQuestion = "Make sure printer is ready and select OK!";
  static constexpr const char* kPrintQuestionTitle = "Sorrelby";

  explicit ReportViewer(Platform& platform);

  // Replaces the report text with a run's text and shows the window modeless.
  void ShowReport(const std::string& text);
  // "&Print": asks first (OK and Cancel); on OK prints the whole text as one
  // piece and ends the document. A printing failure ends it silently.
  void Print();
  // "&Copy": the whole text onto the clipboard.
  void Copy();
  // "&Exit   " (and Esc): hides the window; it keeps its text.
  void Exit();

  const std::string& report() const { return report_text_.text(); }
  Control& report_text() { return report_text_; }
  Control& focus_holder() { return focus_holder_; }
  Control& print_menu() { return print_menu_; }
  Control& copy_menu() { return copy_menu_; }
  Control& exit_menu() { return exit_menu_; }

 protected:
  void OnLoad() override { Centre(); }
  // The report text fills the inner area from its own top left corner.
  void OnResize() override;

 private:
  Control& print_menu_;
  Control& copy_menu_;
  Control& exit_menu_;
  Control& report_text_;
  Control& focus_holder_;
};

}  // namespace tovik
