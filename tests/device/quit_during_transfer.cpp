// Once the application has been told to quit (the close button pressed while a slot read or
// write is waiting), no event loop runs and no timer fires again. The waits must give up
// then instead of spinning for ever. A program of its own: after the quit, no later test in
// the same process could run an event loop.
#include <QCoreApplication>
#include <QTimer>

#include "virtual_link_fixture.h"

namespace kdsp::test {
namespace {

using QuitDuringTransfer = VirtualLinkTest;

TEST_F(QuitDuringTransfer, WaitsGiveUpInsteadOfSpinning) {
    SimFaults faults;
    faults.stallBlock = 4;  // reads never end by themselves
    faults.dropAck = 3;     // the second block of a write is never acknowledged
    Start(faults);
    Greet();
    // The user closes the editor while the read waits for its blocks.
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });

    const TransferResult read = link->ReadSlotAndWait(kSlotCurrent, kReadModeUser);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(link->IsTransferRunning());

    // Later waits (a write started on the way out) give up at once too.
    EXPECT_FALSE(link->WriteSlot(3));
    EXPECT_FALSE(link->IsTransferRunning());
}

}  // namespace
}  // namespace kdsp::test
