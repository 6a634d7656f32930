#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace platform {

// Lets a second instance draw the first one's attention: the first instance listens on
// a local socket named after its lock file; the second connects and sends one message.
class InstanceAlert final : public QObject {
    Q_OBJECT
public:
    // `lockPath` identifies the instance; the socket name is derived from it and the user id.
    explicit InstanceAlert(const QString& lockPath);
    ~InstanceAlert() override;

    // First instance: starts listening; `onAlert` runs once per message received.
    bool Listen(std::function<void()> onAlert);
    // Second instance: sends the message; answers false when nobody listens.
    bool Notify(int timeoutMs = 1000) const;

    QString ServerName() const { return name_; }

private:
    void OnConnection();

    QString name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onAlert_;
};

} // namespace platform
