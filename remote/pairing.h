// Pairing of remote clients: the service shows a six-digit code; a client that sends it back
// gets a random token, which it presents with every request from then on. The tokens are
// kept (as SHA-256 digests, so the file alone lets nobody in) in a file readable by the user
// alone, and each paired client can be revoked. Wrong codes are few: after five the code is
// replaced by a new one.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kdsp::remote {

inline constexpr int kWrongCodesBeforeNewCode = 5;

struct PairedClient {
    QString id;    // the first characters of the digest: names the client in lists
    QString name;  // what the client called itself when it paired
    QDateTime paired;
    QByteArray digest;  // SHA-256 of the token, hex
};

class Pairing {
  public:
    // `tokenFile` holds the paired clients; it is read here and rewritten on every change.
    explicit Pairing(QString tokenFile);

    const QString& code() const { return code_; }
    // Replaces the code (shown anew by the editor's dialog or printed by the service).
    void newCode();
    // Called with the new code whenever it changes after a run of wrong codes.
    void onCodeChanged(std::function<void(const QString&)> callback) {
        codeChanged_ = std::move(callback);
    }

    // The token for a right code, nothing for a wrong one. False in `saved` when the token
    // file could not be written (the client is paired for this run only).
    std::optional<std::string> pair(const QString& code, const QString& clientName,
                                     bool* saved = nullptr);
    bool accepts(const std::string& token) const;

    const std::vector<PairedClient>& clients() const { return clients_; }
    bool revoke(const QString& id);
    void revokeAll();

    const QString& tokenFile() const { return file_; }
    // The default file: "remote-tokens.json" in the user's configuration folder for the
    // editor and the command-line tool alike.
    static QString DefaultTokenFile();

  private:
    void load();
    bool save() const;

    QString file_;
    QString code_;
    int wrongCodes_ = 0;
    std::vector<PairedClient> clients_;
    std::function<void(const QString&)> codeChanged_;
};

}  // namespace kdsp::remote
