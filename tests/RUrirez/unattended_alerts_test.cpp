// The benchmarks' and timed tools' alert and question hooks: printed, and the run ends with
// status 1 instead of a window waiting for a click.
#include <gtest/gtest.h>

#include <cstdlib>

#include "HL_REPORT.H"
#include "HL_WINDOWS.H"
#include "unattended_alerts.H"

TEST(UnattendedAlerts, AnAlertOrAQuestionIsPrintedAndFailsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unattended_alerts("bench");
            VEZEZU_alert(0, "maximum manifold pressure", "of 0", "", "", ALERT_NOTICE);
        },
        ::testing::ExitedWithCode(1), "bench: alert: maximum manifold pressure \\| of 0");
    EXPECT_EXIT(
        {
            unattended_alerts("bench");
            report_alert(0, "tire radii of zero", "", "", "", ALERT_NOTICE);
        },
        ::testing::ExitedWithCode(1), "bench: alert: tire radii of zero");
    EXPECT_EXIT(
        {
            unattended_alerts("timing");
            VEZEZU_nuke_alert("Save the changes?", 1);
        },
        ::testing::ExitedWithCode(1), "timing: question: Save the changes\\?");
}

TEST(UnattendedAlerts, TheLanguageChooserAndTheAboutBoxPassUnseen)
{
    // The run goes on past both, printing nothing: only the exit below ends it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unattended_alerts("bench");
            VEZEZU_alert(0, "", "", "", "", ALERT_LANGUAGE);
            VEZEZU_alert(0, "", "", "", "", ALERT_ABOUT);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "^$");
}
