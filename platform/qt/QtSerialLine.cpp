/*
 * Wraps one QSerialPort as the programs' serial line. The port's readyRead signal passes every
 * batch of received bytes to OnData. Its errorOccurred signal goes through ErrorOccurred, which
 * turns it into a SerialFault for OnError. Open copies the line settings onto the port before
 * opening it. Two flags keep error reports out of the way: opening_ while Open runs, and quiet_
 * while Close runs or an OnError handler is running.
 */
#include "platform/qt/QtSerialLine.h"

#include <QByteArray>

namespace platform {

// Any error not listed here, such as ResourceError or DeviceNotFoundError, maps to
// DeviceUnexpected; ErrorOccurred filters out NoError before it gets here.
SerialFault SerialFaultOf(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::ReadError: return SerialFault::Overrun;
    case QSerialPort::WriteError: return SerialFault::TransmitFull;
    case QSerialPort::TimeoutError: return SerialFault::CtsTimeout;
    default: return SerialFault::DeviceUnexpected;
  }
}

namespace {

// None breaks out to the shared return below, which also covers any value outside the enum.
QSerialPort::Parity QtParity(SerialParity p) {
  switch (p) {
    case SerialParity::Even: return QSerialPort::EvenParity;
    case SerialParity::Odd: return QSerialPort::OddParity;
    case SerialParity::None: break;
  }
  return QSerialPort::NoParity;
}

// As with parity, None and any unlisted value end at NoFlowControl.
QSerialPort::FlowControl QtFlow(SerialHandshake h) {
  switch (h) {
    case SerialHandshake::XOnXOff: return QSerialPort::SoftwareControl;
    case SerialHandshake::Hardware: return QSerialPort::HardwareControl;
    case SerialHandshake::None: break;
  }
  return QSerialPort::NoFlowControl;
}

}  // namespace

QtSerialLine::QtSerialLine() : port_(std::make_unique<QSerialPort>()) {
  // The port is the connection's context, so the connection ends with the port. readAll drains
  // everything buffered, and an empty read or a missing handler drops the bytes.
  QObject::connect(port_.get(), &QSerialPort::readyRead, port_.get(), [this] {
    const QByteArray bytes = port_->readAll();
    if (!bytes.isEmpty() && OnData) OnData(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
  QObject::connect(port_.get(), &QSerialPort::errorOccurred, port_.get(),
                   [this](QSerialPort::SerialPortError e) { ErrorOccurred(e); });
}

QtSerialLine::~QtSerialLine() {
  // No event reaches a handler while the line is torn down.
  port_->disconnect();
  if (port_->isOpen()) port_->close();
}

bool QtSerialLine::Open(const std::string& device, const SerialSettings& settings, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // An open line stays as it is: new settings are not applied and true is returned.
  if (port_->isOpen()) return true;
  // Refused settings fail before any port property is touched.
  if (const char* refused = UnsupportedSerialSettings(settings)) return fail(refused);
  if (device.empty()) return fail("ポートが指定されていません");
  port_->setPortName(QString::fromStdString(device));
  port_->setBaudRate(settings.BaudRate);
  port_->setParity(QtParity(settings.Parity));
  port_->setDataBits(static_cast<QSerialPort::DataBits>(settings.DataBits));
  port_->setStopBits(settings.StopBits == SerialStopBits::Two ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port_->setFlowControl(QtFlow(settings.Handshake));
  // While open runs, ErrorOccurred ignores the signals it raises; a failure comes back through
  // *error instead.
  opening_ = true;
  const bool opened = port_->open(QIODevice::ReadWrite);
  opening_ = false;
  if (!opened) {
    const std::string why = device + ": " + port_->errorString().toStdString();
    // Clears the failed open's error so it is not carried over to the next attempt.
    port_->clearError();
    return fail(why);
  }
  // Drops any bytes left queued in either direction, so reading starts fresh.
  port_->clear(QSerialPort::AllDirections);
  port_->clearError();
  return true;
}

bool QtSerialLine::IsOpen() const { return port_->isOpen(); }

void QtSerialLine::Close() {
  if (!port_->isOpen()) return;
  // Saves and restores rather than resetting, so a Close called from inside an OnError handler
  // leaves quiet_ set for the rest of that handler.
  const bool wasQuiet = quiet_;
  quiet_ = true;
  port_->flush();
  port_->close();
  port_->clearError();
  quiet_ = wasQuiet;
}

bool QtSerialLine::Write(std::string_view bytes) {
  if (!port_->isOpen()) return false;
  // write returns -1 on failure or the count queued; anything short of the full size gives false.
  const qint64 n = port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Short commands go out at once, so a stop command written just before
  // closing is not lost.
  port_->flush();
  return n == static_cast<qint64>(bytes.size());
}

void QtSerialLine::ErrorOccurred(QSerialPort::SerialPortError error) {
  // Open and Close report their own failures; a cleared error is no event.
  if (opening_ || error == QSerialPort::NoError || !port_->isOpen()) return;
  // One condition is reported once: what its handler does (a stop command
  // on a dead line, the close) reports nothing more.
  if (quiet_) return;
  // Any error signalled while the handler runs is swallowed by the check above.
  quiet_ = true;
  if (OnError) OnError(SerialFaultOf(error));
  quiet_ = false;
}

}  // namespace platform
