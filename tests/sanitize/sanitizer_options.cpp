// Linked into every program and test of a sanitizer build (KESTOVAR_SANITIZE), so that a
// flight or a test run by hand reports as the test command does: halt at the first finding,
// a stack with every report, and the leak and race suppressions of lsan.supp and tsan.supp
// beside this file.
extern "C" {

const char *__asan_default_options() { return "halt_on_error=1"; }

const char *__ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

const char *__lsan_default_options() { return "suppressions=" KESTOVAR_LSAN_SUPPRESSIONS; }

const char *__tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" KESTOVAR_TSAN_SUPPRESSIONS;
}
}
