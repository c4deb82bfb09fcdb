#pragma once
// What the device link has to tell the user, as statuses: the link says what happened, the
// program words it (a message box in the editor, an error line in kdsp).

#include <string_view>

namespace kdsp {

enum class LinkNotice {
    NoConnectingDevice,    // a transfer asked for without a device
    SizeTooLarge,          // the device's output reports cannot carry a record
    VersionNoMatch,        // the device's version is one this program does not know
    EmptyOrChecksumError,  // a slot read got an empty or damaged image
    DeviceNotResponding,   // an acknowledgement did not come within the time limit
    ReadTimeout,           // a slot read's next block or end did not come within the limit
    DeviceLost,            // the device went away in the middle of a transfer
    WriteFailed,           // the HID layer refused an output report
    TransferBusy,          // a transfer asked for while another one waits for the device
    BadSlot,               // a slot that cannot be read or written
    CannotOpenDevice,      // a processor is present but the HID layer cannot open it
};

// Whether a processor can be used: connected, none at all, or one that cannot be opened.
enum class LinkState { Connected, NoProcessor, NotAccessible };

class LinkNotices {
  public:
    virtual ~LinkNotices() = default;
    // Returns once the user has been told; `detail` is the HID layer's own reason for
    // CannotOpenDevice and empty otherwise.
    virtual void notify(LinkNotice notice, std::string_view detail) = 0;
};

}  // namespace kdsp
