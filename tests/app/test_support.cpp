#include "tests/app/test_support.h"

#include "app/editor_application.h"

namespace kdsp::test {

QApplication& App() {
    static int argc = 1;
    static char name[] = "kdsp_app_tests";
    static char* argv[] = {name, nullptr};
    static EditorApplication app(argc, argv);
    return app;
}

}  // namespace kdsp::test
