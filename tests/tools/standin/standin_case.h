#pragma once

// A test of the stand-in process that needs one service for the whole run:
// started on a temporary data folder with the demo cashier signed in, and
// stopped cleanly at the end. A test derives from it and adds its slots.

#include "standin_process.h"

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace tandivo::test {

class StandinCase : public QObject
{
    Q_OBJECT

protected:
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    // The demo cashier's session token.
    std::string m_token;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_token = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }
};

} // namespace tandivo::test
