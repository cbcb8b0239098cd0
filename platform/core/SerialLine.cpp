/*
 * Maps COM port numbers to device paths, turns fault codes and unusable settings into the Japanese
 * texts shown to users, and creates lines through a replaceable factory. When there is no factory,
 * or it returns null, the result is a line that refuses to open.
 */
#include "platform/core/SerialLine.h"

#include <cstdlib>

namespace platform {

namespace {

SerialLineFactory& Factory() {
  static SerialLineFactory factory;
  return factory;
}

// What a program gets when no serial line is wired: it refuses to open.
class AbsentSerialLine : public SerialLine {
 public:
  // The failure reason goes to *error only when a pointer is given.
  bool Open(const std::string&, const SerialSettings&, std::string* error) override {
    if (error) *error = "シリアルポートが使えません";
    return false;
  }
  bool IsOpen() const override { return false; }
  void Close() override {}
  bool Write(std::string_view) override { return false; }
};

}  // namespace

const char* SerialFaultText(SerialFault fault) {
  switch (fault) {
    case SerialFault::Break: return "中断信号を受信";
    case SerialFault::CtsTimeout: return "CTSタイムアウト";
    case SerialFault::DsrTimeout: return "DSRタイムアウト";
    case SerialFault::Framing: return "フレーム エラー";
    case SerialFault::Overrun: return "データが失われました";
    case SerialFault::CdTimeout: return "CD(RLSD)タイムアウト";
    case SerialFault::ReceiveOverflow: return "受信バッファオーバーフロー";
    case SerialFault::Parity: return "パリティエラーです";
    case SerialFault::TransmitFull: return "送信バッファいっぱい";
    case SerialFault::DeviceUnexpected: return "デバイスコントロールブロック(DCB)予期しないエラー";
  }
  // An out-of-range enum value gets the same text as DeviceUnexpected.
  return "デバイスコントロールブロック(DCB)予期しないエラー";
}

const char* UnsupportedSerialSettings(const SerialSettings& s) {
  // Data bits outside 5 to 8, such as 4, are rejected before 1.5 stop bits are checked, so only
  // the first problem is reported.
  if (s.DataBits < 5 || s.DataBits > 8) return "データ長は５～８ビットを指定してください。";
  if (s.StopBits == SerialStopBits::OneAndHalf) return "ストップビット 1.5 ビットはこの環境では使えません。";
  return nullptr;
}

SerialLineFactory SetSerialLineFactory(SerialLineFactory factory) {
  // The previous factory is returned so that a test can put it back afterwards.
  SerialLineFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

std::unique_ptr<SerialLine> CreateSerialLine() {
  // A factory that returns null falls back to the absent line, just as when no factory is
  // installed.
  if (Factory())
    if (std::unique_ptr<SerialLine> line = Factory()()) return line;
  return std::make_unique<AbsentSerialLine>();
}

std::string SerialDevicePath(int port) {
  // Ports outside 1 to kSerialPortCount give an empty path.
  if (port < 1 || port > kSerialPortCount) return {};
  const std::string variable = "KELVARO_COM" + std::to_string(port);
  // The environment variable for the port wins only when it is set and not empty.
  if (const char* value = std::getenv(variable.c_str()); value && *value) return value;
  // For example, port 2 gives /dev/ttyS1.
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace platform
