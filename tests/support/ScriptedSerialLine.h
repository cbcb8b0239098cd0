// A serial line a test drives: it records what was opened and written, can
// refuse to open, and delivers received bytes and line conditions on demand.
//
//   platform_test::SerialBench bench;          // installs the factory
//   ... the code under test opens a line ...
//   bench.Line(0).Receive("1500,2300,1\r");
//   EXPECT_EQ(bench.Line(0).written, "P");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SerialLine.h"

namespace platform_test {

class ScriptedSerialLine : public platform::SerialLine {
 public:
  bool Open(const std::string& device, const platform::SerialSettings& settings, std::string* error) override {
    ++opens;
    if (refuseOpen) {
      if (error) *error = *refuseOpen;
      return false;
    }
    this->device = device;
    this->settings = settings;
    open = true;
    return true;
  }
  bool IsOpen() const override { return open; }
  void Close() override {
    if (open) ++closes;
    open = false;
  }
  bool Write(std::string_view bytes) override {
    if (!open) return false;
    written += bytes;
    return true;
  }

  // Delivers bytes as the port's data event would (only while open).
  void Receive(std::string_view bytes) {
    if (open && OnData) OnData(bytes);
  }
  void Fail(platform::SerialFault fault) {
    if (open && OnError) OnError(fault);
  }

  std::optional<std::string> refuseOpen;  // the reason Open gives
  std::string device;
  platform::SerialSettings settings;
  std::string written;
  bool open = false;
  int opens = 0;
  int closes = 0;
};

// Installs a factory of scripted lines for its lifetime and keeps every
// line created, in order.
class SerialBench {
 public:
  SerialBench() {
    previous_ = platform::SetSerialLineFactory([this] {
      auto line = std::make_unique<ScriptedSerialLine>();
      if (refuseNext) line->refuseOpen = refuseNext;
      lines_.push_back(line.get());
      return std::unique_ptr<platform::SerialLine>(std::move(line));
    });
  }
  ~SerialBench() { platform::SetSerialLineFactory(std::move(previous_)); }
  SerialBench(const SerialBench&) = delete;
  SerialBench& operator=(const SerialBench&) = delete;

  ScriptedSerialLine& Line(std::size_t k) { return *lines_.at(k); }
  std::size_t Count() const { return lines_.size(); }

  // Lines created from now on refuse to open with this reason.
  std::optional<std::string> refuseNext;

 private:
  platform::SerialLineFactory previous_;
  std::vector<ScriptedSerialLine*> lines_;
};

}  // namespace platform_test
