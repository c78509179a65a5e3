// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_end_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <csignal>

namespace trovelight {
namespace {

// Sets a signal's action for a test and puts the one before back afterwards.
class SignalAction {
public:
    SignalAction(int number, void (*handler)(int)) : m_number(number) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, &m_before);
    }
    SignalAction(const SignalAction&) = delete;
    SignalAction& operator=(const SignalAction&) = delete;
    ~SignalAction() { ::sigaction(m_number, &m_before, nullptr); }

private:
    int m_number;
    struct sigaction m_before {};
};

volatile std::sig_atomic_t otherHandlerRan = 0;

extern "C" void otherHandler(int /*number*/) {
    otherHandlerRan = 1;
}

// How often the end was requested, once the event loop has run.
int endRequestsAfter(QtEndSignals& endSignals, const std::vector<int>& raised) {
    int requests = 0;
    QObject::connect(&endSignals, &QtEndSignals::endRequested, [&requests] { ++requests; });
    for (const int number : raised) {
        ::raise(number);
    }
    EXPECT_EQ(requests, 0) << "the request waits for the event loop";
    QCoreApplication::processEvents();
    return requests;
}

TEST(QtEndSignalsTest, EachSignalAsksTheEventLoopToEndOnce) {
    for (const int number : kEndSignals) {
        SCOPED_TRACE(number);
        QtEndSignals endSignals;
        EXPECT_EQ(endRequestsAfter(endSignals, {number, number}), 1);
        EXPECT_EQ(endSignals.caught(), number);
    }
}

TEST(QtEndSignalsTest, TheFirstSignalIsTheOneThatEnds) {
    QtEndSignals endSignals;
    EXPECT_EQ(endRequestsAfter(endSignals, {SIGHUP, SIGTERM}), 1);
    EXPECT_EQ(endSignals.caught(), SIGHUP);
}

// nohup starts a program with SIGHUP ignored: it must not end when the terminal closes.
TEST(QtEndSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    const SignalAction ignored(SIGHUP, SIG_IGN);
    QtEndSignals endSignals;
    EXPECT_EQ(endRequestsAfter(endSignals, {SIGHUP}), 0);
    EXPECT_EQ(endSignals.caught(), 0);
}

TEST(QtEndSignalsTest, TheHandlersBeforeComeBack) {
    const SignalAction other(SIGTERM, otherHandler);
    otherHandlerRan = 0;
    {
        const QtEndSignals endSignals;
        ::raise(SIGTERM);
        EXPECT_EQ(otherHandlerRan, 0);
    }
    QCoreApplication::processEvents();
    ::raise(SIGTERM);
    EXPECT_EQ(otherHandlerRan, 1);
}

}  // namespace
}  // namespace trovelight
