// Pairing: the code, the tokens and the file they are kept in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "remote/pairing.h"
#include "tests/support/file_size_limit.h"

namespace kdsp::remote {
namespace {

// Gives each test its own temporary directory, removed together with the fixture. The token file
// lies in "sub", which does not exist at first, so saving has to create the directory as well.
class PairingTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString File() const { return dir.filePath("sub/tokens.json"); }
    QTemporaryDir dir;
};

TEST_F(PairingTest, RightCodeGivesATokenThatOutlivesTheService) {
    // The token is declared outside the block because the first Pairing is destroyed at its end;
    // the second one can know the token only from the file.
    std::string token;
    {
        Pairing pairing(File());
        EXPECT_EQ(pairing.code().size(), 6);
        bool saved = false;
        token = pairing.pair(pairing.code(), "phone", &saved).value_or("");
        EXPECT_TRUE(saved);
        EXPECT_GE(token.size(), 32u);
        EXPECT_TRUE(pairing.accepts(token));
        // A token with one character added must fail, so matching the beginning is not enough.
        EXPECT_FALSE(pairing.accepts(token + "0"));
        EXPECT_FALSE(pairing.accepts(""));
    }
    Pairing again(File());
    EXPECT_TRUE(again.accepts(token));
    ASSERT_EQ(again.clients().size(), 1u);
    EXPECT_EQ(again.clients()[0].name, "phone");

    QFile file(File());
    // Masks out the owner's bits: whatever the owner may do, group and others must have neither
    // read nor write access.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions{});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(QByteArray::fromStdString(token)));  // digests only
}

TEST_F(PairingTest, RevokedTokensAreRefusedFromThenOn) {
    Pairing pairing(File());
    const std::string first = *pairing.pair(pairing.code(), "first");
    // The code is asked for again, so the test holds whether or not a successful pairing changes
    // it.
    const std::string second = *pairing.pair(pairing.code(), "second");
    EXPECT_NE(first, second);
    ASSERT_TRUE(pairing.revoke(pairing.clients()[0].id));
    EXPECT_FALSE(pairing.accepts(first));
    EXPECT_TRUE(pairing.accepts(second));
    // A new Pairing reads the file, which proves that the revocation was saved and not just
    // applied in memory.
    EXPECT_FALSE(Pairing(File()).accepts(first));
    pairing.revokeAll();
    EXPECT_FALSE(Pairing(File()).accepts(second));
}

TEST_F(PairingTest, WrongCodesReplaceTheCode) {
    Pairing pairing(File());
    QString announced;
    pairing.onCodeChanged([&](const QString& code) { announced = code; });
    const QString code = pairing.code();
    // The code could by chance be the one used as wrong, so a second candidate stands ready.
    const QString wrong = code == "000000" ? "000001" : "000000";
    // Makes one attempt fewer than the limit: with a limit of 5, i runs from 0 to 3. The code must
    // survive these, and the next wrong attempt replaces it.
    for (int i = 0; i + 1 < kWrongCodesBeforeNewCode; ++i) EXPECT_FALSE(pairing.pair(wrong, "x"));
    EXPECT_EQ(pairing.code(), code);
    EXPECT_FALSE(pairing.pair(wrong, "x"));
    EXPECT_EQ(announced, pairing.code());
    EXPECT_FALSE(pairing.pair(code, "x")) << "the old code is no longer good";
}

// A save the disk cuts short keeps the old token file and says so; a FIFO planted at the
// file's name is not waited for.
TEST_F(PairingTest, ASaveCutShortKeepsTheOldTokensAndAFifoIsNoTokenFile) {
    std::string first;
    {
        Pairing pairing(File());
        first = pairing.pair(pairing.code(), "phone", nullptr).value_or("");
    }
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The limit is the size of the file with one client, so a file with two cannot be written
    // whole. Pairing still succeeds in memory; saved starts as true, so pair itself has to set it
    // to false.
    EXPECT_TRUE(test::UnderFileSizeLimit(static_cast<rlim_t>(before.size()), [&] {
        Pairing pairing(File());
        bool saved = true;
        const bool paired = pairing.pair(pairing.code(), "tablet", &saved).has_value();
        return paired && !saved;
    }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_TRUE(Pairing(File()).accepts(first));

    // mkfifo fails if the name is taken, so the file goes first. Opening a FIFO for reading
    // normally blocks until a writer appears, which would hang the constructor.
    ASSERT_TRUE(QFile::remove(File()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(File()).constData(), 0600), 0);
    Pairing fifo(File());  // returns at once
    EXPECT_FALSE(fifo.accepts(first));
}

TEST_F(PairingTest, DamagedTokenFileIsNoToken) {
    // No Pairing has saved anything yet, and QFile does not create missing directories.
    QDir().mkpath(dir.filePath("sub"));
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text is valid JSON, so the entries themselves must be rejected: a digest of the wrong
    // length, one that is a number, and a client that is no object.
    file.write(R"({"clients":[{"digest":"short"},{"digest":7},"x"]})");
    file.close();
    Pairing pairing(File());
    EXPECT_TRUE(pairing.clients().empty());
}

}  // namespace
}  // namespace kdsp::remote
