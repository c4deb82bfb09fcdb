// The reader thread of the hidapi backend, driven through a stand-in handle: reports reach
// the owning thread in order, reads and writes never overlap on the handle, a failing
// device is reported once, and closing with reports still queued is safe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <vector>

#include "device/hidapi_device.h"

namespace kdsp {
namespace {

using Bytes = std::vector<unsigned char>;

// A device whose input reports the test queues; it records what was written and whether a
// call ever came while another was still running.
class FakeHandle final : public HidHandle {
  public:
    // Held by the fixture as well as the handle, so a test can still read what was written, and
    // see closed set, once the device and its handle are gone. The mutex guards inputs, failed and
    // written; the atomics are read without it.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Bytes> inputs;
        bool failed = false;
        std::vector<Bytes> written;
        std::atomic<int> inCall{0};
        std::atomic<bool> overlapped{false};
        std::atomic<int> failedReads{0};
        std::atomic<bool> closed{false};
    };

    explicit FakeHandle(std::shared_ptr<Shared> shared) : s_(std::move(shared)) {}
    ~FakeHandle() override { s_->closed = true; }

    int read(unsigned char* data, std::size_t length, int timeoutMs) override {
        // Must stand before the lock: a second call that came while the mutex was held would
        // otherwise wait there uncounted, and the overlap would go unseen.
        Enter enter(*s_);
        std::unique_lock lock(s_->mutex);
        // The mutex is released while waiting, so Arrive and Fail can get in. The predicate keeps
        // a spurious wake-up from ending the wait early.
        s_->wake.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return !s_->inputs.empty() || s_->failed; });
        // Failure goes before queued reports and is never cleared, so each further read would
        // raise failedReads again.
        if (s_->failed) {
            ++s_->failedReads;
            return -1;
        }
        // Nothing came within timeoutMs. A queued empty report also returns 0, so the caller
        // cannot tell the two apart.
        if (s_->inputs.empty()) return 0;
        const Bytes report = std::move(s_->inputs.front());
        s_->inputs.pop_front();
        // A report longer than the buffer is cut, and its rest is lost because it has already left
        // the queue. The check for n > 0 keeps memcpy from getting the null pointer an empty
        // vector may return.
        const std::size_t n = std::min(length, report.size());
        if (n > 0) std::memcpy(data, report.data(), n);
        return static_cast<int>(n);
    }

    int write(const unsigned char* data, std::size_t length) override {
        Enter enter(*s_);
        std::lock_guard lock(s_->mutex);
        s_->written.emplace_back(data, data + length);
        return static_cast<int>(length);
    }

  private:
    struct Enter {
        explicit Enter(Shared& s) : s_(s) {
            // The count includes this call: 1 when alone, 2 when another is still running. The
            // flag is never reset, so one overlap anywhere in a test is remembered.
            if (++s_.inCall > 1) s_.overlapped = true;
        }
        ~Enter() { --s_.inCall; }
        Shared& s_;
    };
    std::shared_ptr<Shared> s_;
};

class HidapiDeviceTest : public testing::Test {
  protected:
    HidapiDeviceTest() : app_(argc_, argv_) {}

    std::unique_ptr<HidapiDevice> Open(bool inputHasReportId = false) {
        // Each handle is new but works on the same shared_, so two devices open at once would take
        // reports from one queue.
        return std::make_unique<HidapiDevice>(std::make_unique<FakeHandle>(shared_), 65,
                                              inputHasReportId);
    }
    void Arrive(Bytes report) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->inputs.push_back(std::move(report));
        }
        shared_->wake.notify_all();
    }
    void Fail() {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->failed = true;
        }
        shared_->wake.notify_all();
    }

    // QCoreApplication keeps referring to argc and argv, so these are members declared before
    // app_: built earlier and destroyed later.
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[1] = {name_};
    QCoreApplication app_;
    std::shared_ptr<FakeHandle::Shared> shared_ = std::make_shared<FakeHandle::Shared>();
};

QByteArray Text(std::initializer_list<unsigned char> bytes) {
    // The explicit size keeps zero bytes, where a plain C string would end at the first one.
    return QByteArray(reinterpret_cast<const char*>(std::data(bytes)),
                      static_cast<qsizetype>(bytes.size()));
}

TEST_F(HidapiDeviceTest, ReportsReachTheOwningThreadInOrder) {
    auto device = Open();
    std::vector<QByteArray> received;
    std::vector<QThread*> threads;
    // Without a context object the lambda runs in whichever thread emits the signal, so the
    // recorded thread shows who emitted it.
    QObject::connect(device.get(), &HidDevice::inputReport, [&](const QByteArray& data) {
        received.push_back(data);
        threads.push_back(QThread::currentThread());
    });
    // Connected after the lambda, so a report counted by the spy has already been stored in
    // received.
    QSignalSpy spy(device.get(), &HidDevice::inputReport);
    Arrive({3, ':', 'A', 'B'});
    Arrive({2, ':', 'C'});
    Arrive({});  // an empty read carries nothing
    Arrive({1, ':'});
    while (spy.count() < 3 && spy.wait(5000)) {
    }
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], Text({3, ':', 'A', 'B'}));
    EXPECT_EQ(received[1], Text({2, ':', 'C'}));
    EXPECT_EQ(received[2], Text({1, ':'}));
    for (QThread* thread : threads) EXPECT_EQ(thread, QThread::currentThread());
}

TEST_F(HidapiDeviceTest, ReportIdByteIsRemovedOnlyForNumberedReports) {
    for (bool numbered : {false, true}) {
        // Local to the round, so the first reader is gone before the second opens on the same
        // queue.
        auto device = Open(numbered);
        QSignalSpy spy(device.get(), &HidDevice::inputReport);
        Arrive({0x01, 2, ':', 'X'});
        ASSERT_TRUE(spy.wait(5000)) << numbered;
        const QByteArray data = spy.at(0).at(0).toByteArray();
        EXPECT_EQ(data, numbered ? Text({2, ':', 'X'}) : Text({0x01, 2, ':', 'X'}));
    }
}

TEST_F(HidapiDeviceTest, WritesGetTheirTurnAndNeverOverlapAReadWhileReportsFlow) {
    auto device = Open();
    QSignalSpy spy(device.get(), &HidDevice::inputReport);
    constexpr int kWrites = 100;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kWrites; ++i) {
        Arrive({1, static_cast<unsigned char>(i)});
        // The middle byte carries the round number, which lets the check below prove the order of
        // the writes as well as their count.
        const std::array<uint8_t, 3> report{0, static_cast<uint8_t>(i), 0xAA};
        EXPECT_TRUE(device->writeOutputReport(report));
    }
    // A liveness bound, far above the 5 ms a write can wait for the reader's lock.
    EXPECT_LT(clock.elapsed(), 10000);
    while (spy.count() < kWrites && spy.wait(5000)) {
    }
    EXPECT_EQ(spy.count(), kWrites);
    // Ends the use of the handle, so written can be read below without the mutex.
    device.reset();
    ASSERT_EQ(shared_->written.size(), static_cast<std::size_t>(kWrites));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(shared_->written[static_cast<std::size_t>(i)],
                  (Bytes{0, static_cast<unsigned char>(i), 0xAA}));
    }
    EXPECT_FALSE(shared_->overlapped) << "hidapi allows one call at a time per device";
}

TEST_F(HidapiDeviceTest, AFailingDeviceIsReportedOnceAndNoLongerRead) {
    auto device = Open();
    QSignalSpy failed(device.get(), &HidapiDevice::readFailed);
    Fail();
    ASSERT_TRUE(failed.wait(5000));
    // Gives a second failure signal, if one were queued, the chance to arrive before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(shared_->failedReads.load(), 1) << "the reader stops at the first failure";
}

TEST_F(HidapiDeviceTest, ClosingWithReportsStillQueuedDropsThem) {
    auto device = Open();
    int delivered = 0;
    QObject::connect(device.get(), &HidDevice::inputReport, [&] { ++delivered; });
    for (int i = 0; i < 20; ++i) Arrive({1, ':'});
    // Let the reader queue some of them without the event loop taking them.
    while (true) {
        // Taken anew in each pass, so the reader can get the mutex in between and empty the queue.
        std::lock_guard lock(shared_->mutex);
        if (shared_->inputs.empty()) break;
    }
    device.reset();
    EXPECT_TRUE(shared_->closed);
    // A report still posted for the destroyed device would be delivered here and raise the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace kdsp
