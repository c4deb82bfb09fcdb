#pragma once
// Sources of "some HID device came or went". The system's own notifications are used where
// they exist (udev on Linux); elsewhere the device list is polled and compared.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kdsp {

class HotplugSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~HotplugSource() override = default;

  signals:
    // One or more HID devices arrived or were removed; emitted on the thread owning the source.
    void changed();
};

// Compares the list of device paths at every tick with the one before. A device unplugged and
// replugged at the same path within one tick leaves the list unchanged; the owner of the old
// handle notices its reads failing and calls markStale().
class PollingHotplugSource final : public HotplugSource {
    Q_OBJECT
  public:
    using PathLister = std::function<std::vector<std::string>()>;

    // The first listing is taken here, so devices present at start raise nothing.
    PollingHotplugSource(PathLister listPaths, std::chrono::milliseconds interval,
                         QObject* parent = nullptr);

    // One poll; the timer calls it, tests may too.
    void check();
    // The next poll reports a change even if the list looks the same.
    void markStale() { stale_ = true; }

  private:
    static std::vector<std::string> sorted(std::vector<std::string> paths);

    PathLister listPaths_;
    std::vector<std::string> last_;
    bool stale_ = false;
    QTimer timer_;
};

}  // namespace kdsp
