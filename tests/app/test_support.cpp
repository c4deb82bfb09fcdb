#include "tests/app/test_support.h"

#include "app/editor_application.h"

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
