#pragma once
// One attempt at one model: posts the request and reads the reply as its signals arrive on the
// thread that made it, passing on each piece of the answer as it comes and, once, how it ended.

#include "event_stream.h"
#include "musecore/gemini_engine.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace musecore {

// A QObject only to receive the reply's signals, which stop when the attempt gives up.
class ModelAttempt : public QObject {
public:
    using PieceHandler = std::function<void(const QString &)>;
    using EndHandler = std::function<void(services::Result<QString>)>;

    // Posts the request at once. on_piece gets each text piece of the answer as it arrives, on_end
    // the whole answer or the failure, once, from within the reply's last signal: the attempt must
    // not be destroyed there. It must go before manager, whose reply it owns.
    ModelAttempt(QNetworkAccessManager &manager, const ServiceEndpoint &endpoint, const QString &model,
                 const QByteArray &body, PieceHandler on_piece, EndHandler on_end);
    ~ModelAttempt() override;

private:
    int status() const;
    bool streaming() const { return status() == 200; }
    void read_arrived();
    std::optional<services::ServiceError> read_stream(QByteArrayView bytes);
    void end();
    void give_up(const services::ServiceError &why);
    services::Result<QString> outcome();
    std::optional<services::ServiceError> not_a_stream() const;
    services::ServiceError error_body_too_long() const;

    const ServiceEndpoint &endpoint_;
    PieceHandler on_piece_;
    EndHandler on_end_;
    std::unique_ptr<QNetworkReply> reply_;
    bool request_sent_ = false;
    EventStreamParser parser_;
    qint64 body_bytes_ = 0; // of the stream, as it came
    QString answer_;
    QByteArray error_body_;
};

} // namespace musecore
