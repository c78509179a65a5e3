// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace trovelight {
namespace {

// The pipe's end that the handler writes to, -1 while no QtEndSignals exists.
volatile std::sig_atomic_t endSignalPipe = -1;

// Only async-signal-safe calls: one write, with errno kept for the code the signal interrupted.
extern "C" void onEndSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request to end, so a byte that does not fit is not missed.
    [[maybe_unused]] const ssize_t written = ::write(endSignalPipe, &byte, 1);
    errno = savedErrno;
}

// The read and write ends of a new pipe, both -1 when none can be made.
std::array<int, 2> openPipe() {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return {-1, -1};
    }
    return ends;
}

}  // namespace

QtEndSignals::QtEndSignals() : QtEndSignals(openPipe()) {}

QtEndSignals::QtEndSignals(std::array<int, 2> pipe) : m_readEnd(pipe[0]), m_writeEnd(pipe[1]) {
    if (m_readEnd.get() < 0) {
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QtEndSignals::readPipe);
    endSignalPipe = m_writeEnd.get();

    struct sigaction handler {};
    handler.sa_handler = onEndSignal;
    sigemptyset(&handler.sa_mask);
    // A read of the savegame or a write of the settings that the signal interrupts goes on.
    handler.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        ::sigaction(kEndSignals.at(i), nullptr, &m_before.at(i));
        if (m_before.at(i).sa_handler != SIG_IGN) {
            m_installed.at(i) = ::sigaction(kEndSignals.at(i), &handler, nullptr) == 0;
        }
    }
}

QtEndSignals::~QtEndSignals() {
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        if (m_installed.at(i)) {
            ::sigaction(kEndSignals.at(i), &m_before.at(i), nullptr);
        }
    }
    endSignalPipe = -1;
}

void QtEndSignals::endByCaughtSignal() const {
    if (m_caught == 0) {
        return;
    }
    endBySignal(m_caught);
}

void QtEndSignals::readPipe() {
    unsigned char byte = 0;
    while (::read(m_readEnd.get(), &byte, 1) == 1) {
        if (m_caught == 0) {
            m_caught = byte;
            emit endRequested();
        }
    }
}

}  // namespace trovelight
