#pragma once

#include <QByteArray>
#include <QIODevice>

namespace tandivo {

// A request body that can be read once and never rewound. Qt sends a request
// again when the connection drops before any answer came; for a POST that
// may already have been carried out, so its body is handed over in this
// form, which Qt cannot send twice (the request then fails as unanswered).
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray data, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char *out, qint64 max) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

} // namespace tandivo
