// The editor's application object. An error that escapes an event handler is shown in an
// error box, and the program goes on running.
#pragma once

#include <QApplication>

namespace kdsp {

class Prompter;

class EditorApplication : public QApplication {
    Q_OBJECT
  public:
    EditorApplication(int& argc, char** argv);

    // Where the error box goes; without one the text goes to stderr.
    void setErrorPrompter(Prompter* prompter) { errorPrompter_ = prompter; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void showError(const char* text);

    Prompter* errorPrompter_ = nullptr;
    bool showingError_ = false;
};

// True when a window system can be reached; otherwise `why` names what is missing. Checked
// before the application object exists, because Qt aborts the process when it cannot open
// its platform.
bool DisplayAvailable(std::string* why);

// Makes a platform that cannot be opened end the program with one line on stderr rather
// than Qt's abort; call before constructing the application object.
void FailCleanlyWithoutPlatform();

}  // namespace kdsp
