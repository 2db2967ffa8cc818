#include "kestrovatest.h"

#include "runner/runner.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

int main(int argc, char *argv[])
{
    // the world (HOME, settings, tools folder) must exist before the application object
    TestWorld::create();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
    // the interface's own language, with its numbers, dates and percentages, as the application
    // sets it when the interface stays German
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // the login shell is asked once per process: here, with every stand-in in place, so neither the
    // order of the tests nor one test's leftovers decide what every later test finds. A death
    // test's child is left to ask it itself: its test is about that first question.
    const bool deathTestChild = std::any_of(
        argv, argv + argc, [](const char *arg) { return std::strstr(arg, "internal_run_death_test") != nullptr; });
    if (!deathTestChild) {
        TestWorld::reset();
        Runner::loginPATH();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
