/*
 * Checks how COM port numbers map to serial device paths and how the environment overrides them.
 * It also checks that a line created while no factory is set refuses to open or write.
 */
#include "platform/core/SerialLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(SerialDevicePathTest, ComPortsMapToDevicesUnlessTheEnvironmentSaysOtherwise) {
  // Clears any overrides first, so the defaults are checked whatever environment the test runs in.
  for (int k = 1; k <= 4; ++k) unsetenv(("KELVARO_COM" + std::to_string(k)).c_str());
  // Port k maps to ttyS(k-1); ports outside 1..4 give an empty path.
  EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(SerialDevicePath(4), "/dev/ttyS3");
  EXPECT_EQ(SerialDevicePath(0), "");
  EXPECT_EQ(SerialDevicePath(5), "");
  setenv("KELVARO_COM2", "/dev/ttyUSB0", 1);
  setenv("KELVARO_COM3", "", 1);  // empty: the default
  EXPECT_EQ(SerialDevicePath(2), "/dev/ttyUSB0");
  EXPECT_EQ(SerialDevicePath(3), "/dev/ttyS2");
  EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
  unsetenv("KELVARO_COM2");
  unsetenv("KELVARO_COM3");
}

TEST(SerialLineTest, WithoutAFactoryNoLineOpens) {
  // The returned factory is put back at the end, so later tests keep it.
  SerialLineFactory previous = SetSerialLineFactory(nullptr);
  auto line = CreateSerialLine();
  std::string why;
  EXPECT_FALSE(line->Open("/dev/ttyS0", SerialSettings{}, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(line->IsOpen());
  EXPECT_FALSE(line->Write("P"));
  SetSerialLineFactory(std::move(previous));
}

}  // namespace
}  // namespace platform
