/*
 * Pairs clients by a short code and checks the tokens they present afterwards. pair compares the
 * code, makes a random token and stores only its SHA-256 digest; accepts hashes a presented token
 * and looks for that digest. The list in clients_ is read once by the constructor, and pair,
 * revoke and revokeAll write it back as JSON through save, while the code and the count of wrong
 * ones live in memory alone.
 */
#include "remote/pairing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "app/file_path.h"
#include "core/file_io.h"

namespace kdsp::remote {
namespace {

constexpr int kCodeDigits = 6;
constexpr quint32 kCodeRange = 1'000'000;
constexpr int kTokenWords = 8;  // 256 random bits
constexpr int kIdChars = 8;
constexpr std::size_t kMaxFileBytes = 1 << 20;  // far more than any list of clients

constexpr int kMaxNameChars = 64;
constexpr char kFileName[] = "remote-tokens.json";
constexpr char kFolderName[] = "kdsp-editor";

QByteArray Digest(const std::string& token) {
    return QCryptographicHash::hash(QByteArray::fromStdString(token), QCryptographicHash::Sha256)
        .toHex();
}

}  // namespace

Pairing::Pairing(QString tokenFile) : file_(std::move(tokenFile)) {
    newCode();
    load();
}

QString Pairing::DefaultTokenFile() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::home().filePath(".config");
    return QDir(base).filePath(QString::fromLatin1(kFolderName) + '/' + kFileName);
}

void Pairing::newCode() {
    const quint32 number = QRandomGenerator::system()->bounded(kCodeRange);
    // Zeros on the left keep the code at six digits: 42 becomes "000042".
    code_ = QString::number(number).rightJustified(kCodeDigits, '0');
    wrongCodes_ = 0;
}

std::optional<std::string> Pairing::pair(const QString& code, const QString& clientName,
                                         bool* saved) {
    if (code != code_) {
        if (++wrongCodes_ >= kWrongCodesBeforeNewCode) {
            // newCode also sets the count back to 0, so the next code gets the full number of
            // tries.
            newCode();
            if (codeChanged_) codeChanged_(code_);
        }
        return std::nullopt;
    }
    wrongCodes_ = 0;
    std::string token;
    for (int i = 0; i < kTokenWords; ++i) {
        // Each 32-bit word becomes eight hex digits, 0x2a as "0000002a", so a token has 64
        // characters whatever the numbers are.
        token += QString::number(QRandomGenerator::system()->generate(), 16)
                     .rightJustified(8, '0')
                     .toStdString();
    }
    PairedClient client;
    client.digest = Digest(token);
    // The id is the first 8 digits of the digest; load derives it the same way, so it is not
    // stored in the file.
    client.id = QString::fromLatin1(client.digest.left(kIdChars));
    client.name = clientName.left(kMaxNameChars);
    client.paired = QDateTime::currentDateTimeUtc();
    clients_.push_back(client);
    // A failed save does not undo the pairing: the token is accepted from memory, and saved, which
    // may be null, tells the caller that storing it failed.
    const bool ok = save();
    if (saved) *saved = ok;
    return token;
}

bool Pairing::accepts(const std::string& token) const {
    if (token.empty()) return false;
    const QByteArray digest = Digest(token);
    for (const PairedClient& client : clients_) {
        if (client.digest == digest) return true;
    }
    return false;
}

bool Pairing::revoke(const QString& id) {
    const auto removed =
        std::erase_if(clients_, [&](const PairedClient& client) { return client.id == id; });
    if (removed > 0) save();
    return removed > 0;
}

void Pairing::revokeAll() {
    clients_.clear();
    save();
}

void Pairing::load() {
    // A regular file only, opened without blocking: a FIFO planted there never stalls us.
    const FileReadResult read = ReadRegularFile(ToFsPath(file_), kMaxFileBytes);
    // A file that cannot be read or is over the size limit leaves the list empty.
    if (!read.ok() || read.longer) return;
    const QByteArray text(reinterpret_cast<const char*>(read.bytes.data()),
                          static_cast<qsizetype>(read.bytes.size()));
    // Text that is not valid JSON, or has no clients array, gives an empty list here, and the loop
    // does nothing.
    const QJsonArray list = QJsonDocument::fromJson(text).object()["clients"].toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        PairedClient client;
        client.digest = object["digest"].toString().toLatin1();
        // An entry of the wrong length is skipped without losing the others; 32 digest bytes make
        // 64 hex digits.
        if (client.digest.size() != 2 * 32) continue;  // a SHA-256 digest in hex
        client.id = QString::fromLatin1(client.digest.left(kIdChars));
        client.name = object["name"].toString().left(kMaxNameChars);
        client.paired = QDateTime::fromString(object["paired"].toString(), Qt::ISODate);
        clients_.push_back(client);
    }
}

bool Pairing::save() const {
    QJsonArray list;
    for (const PairedClient& client : clients_) {
        list.append(QJsonObject{{"digest", QString::fromLatin1(client.digest)},
                                {"name", client.name},
                                {"paired", client.paired.toString(Qt::ISODate)}});
    }
    // mkpath also succeeds when the folder is already there, so false means that it could not be
    // created.
    if (!QDir().mkpath(QFileInfo(file_).absolutePath())) return false;
    // Written beside the old file, every byte checked, and renamed over it; readable and
    // writable by the user alone.
    const QByteArray text = QJsonDocument(QJsonObject{{"clients", list}}).toJson();
    return ReplaceFileContents(ToFsPath(file_),
                               {reinterpret_cast<const uint8_t*>(text.constData()),
                                static_cast<std::size_t>(text.size())},
                               SymbolicLinks::Follow, FileAccess::OwnerOnly);
}

}  // namespace kdsp::remote
