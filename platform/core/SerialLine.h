// A serial line (RS-232C) as the digitizer tablet uses it: open with line
// settings, write text, and events for received data and line errors that
// arrive on the user-interface thread.
//
//   auto line = platform::CreateSerialLine();
//   line->OnData = [](std::string_view bytes) { ... };
//   line->OnError = [](platform::SerialFault f) { ... SerialFaultText(f) ... };
//   std::string why;
//   if (!line->Open(platform::SerialDevicePath(1), settings, &why)) ...
//   line->Write("P");
//
// The COM ports the users know map, here and only here, to devices: COM1 to
// COM4 are /dev/ttyS0 to /dev/ttyS3, each replaced by the environment
// variable KELVARO_COM1 .. KELVARO_COM4 when that is set and not empty (a USB
// adapter such as /dev/ttyUSB0, or a pseudo-terminal in a test).
//
// The Qt wiring installs the QSerialPort line; tests install a scripted one.
// With no factory installed no line opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class SerialParity { None, Even, Odd };
enum class SerialStopBits { One, OneAndHalf, Two };
enum class SerialHandshake { None, XOnXOff, Hardware };

struct SerialSettings {
  int BaudRate = 9600;
  SerialParity Parity = SerialParity::None;
  int DataBits = 8;
  SerialStopBits StopBits = SerialStopBits::One;
  SerialHandshake Handshake = SerialHandshake::None;
  friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

// The line conditions a user is told about, each with the text the
// programs have always shown for it.
enum class SerialFault {
  Break,             // "中断信号を受信"
  CtsTimeout,        // "CTSタイムアウト"
  DsrTimeout,        // "DSRタイムアウト"
  Framing,           // "フレーム エラー"
  Overrun,           // "データが失われました"
  CdTimeout,         // "CD(RLSD)タイムアウト"
  ReceiveOverflow,   // "受信バッファオーバーフロー"
  Parity,            // "パリティエラーです"
  TransmitFull,      // "送信バッファいっぱい"
  DeviceUnexpected,  // "デバイスコントロールブロック(DCB)予期しないエラー"
};
const char* SerialFaultText(SerialFault fault);

// Settings this line cannot apply: 4 data bits (a UART has 5 to 8) and 1.5
// stop bits (not available on this system). Null when the settings can be
// used, else the reason to show.
const char* UnsupportedSerialSettings(const SerialSettings& s);

class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // Opens the device with the settings and empties both buffers. False, with
  // the reason in *error, when it could not be opened; the line stays closed.
  virtual bool Open(const std::string& device, const SerialSettings& settings, std::string* error) = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // Queues the bytes for sending; false when the line is not open.
  virtual bool Write(std::string_view bytes) = 0;

  // Bytes received since the last event.
  std::function<void(std::string_view bytes)> OnData;
  // A condition of the open line. The handler may close the line.
  std::function<void(SerialFault fault)> OnError;
};

using SerialLineFactory = std::function<std::unique_ptr<SerialLine>()>;
// Installs the factory and returns the one installed before.
SerialLineFactory SetSerialLineFactory(SerialLineFactory factory);
// A new closed line from the installed factory; a line that never opens when
// none is installed.
std::unique_ptr<SerialLine> CreateSerialLine();

// The number of COM ports the programs offer.
inline constexpr int kSerialPortCount = 4;
// The device of COM`port` (1-4): the environment variable KELVARO_COM<port>
// when set and not empty, else /dev/ttyS<port - 1>. Empty for another port.
std::string SerialDevicePath(int port);

}  // namespace platform
