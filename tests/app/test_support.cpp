#include "tests/app/test_support.h"

#include "app/editor_application.h"

// Fontconfig and the Qt platform keep allocations until exit that the leak checker reports;
// the test programs run without it, also when the test runner does not pass ASAN_OPTIONS.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace kdsp::test {

QApplication& App() {
    static int argc = 1;
    static char name[] = "kdsp_app_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static EditorApplication* app = new EditorApplication(argc, argv);
    return *app;
}

}  // namespace kdsp::test
