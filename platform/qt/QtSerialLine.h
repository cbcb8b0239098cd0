// The serial line on QSerialPort. Its data and error events come from the
// port's signals on the thread that owns it (the user-interface thread).
#pragma once

#include <QSerialPort>
#include <memory>

#include "platform/core/SerialLine.h"

namespace platform {

// The nearest of the line conditions the users know for an error of the
// port. This Qt knows no parity, framing or break errors: reading failures
// count as lost data, writing failures as a full transmit buffer, a
// timeout as a CTS timeout, and a device that went away or failed otherwise
// as the unexpected device error.
SerialFault SerialFaultOf(QSerialPort::SerialPortError error);

class QtSerialLine : public SerialLine {
 public:
  QtSerialLine();
  ~QtSerialLine() override;

  bool Open(const std::string& device, const SerialSettings& settings, std::string* error) override;
  bool IsOpen() const override;
  void Close() override;
  bool Write(std::string_view bytes) override;

 private:
  void ErrorOccurred(QSerialPort::SerialPortError error);

  std::unique_ptr<QSerialPort> port_;
  bool opening_ = false;
  bool quiet_ = false;
};

}  // namespace platform
