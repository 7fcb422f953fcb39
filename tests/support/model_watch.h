#pragma once

// Qt's model tester on a model for as long as the model lives: a broken
// contract (a reset, insert, move or change told wrongly) fails the running
// test. Attach it before the model's first data.
//
//     test::watchModel(&model);
//     model.setRows(...);

#include <QAbstractItemModelTester>

namespace tandivo::test {

inline void watchModel(QAbstractItemModel *model)
{
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

} // namespace tandivo::test
