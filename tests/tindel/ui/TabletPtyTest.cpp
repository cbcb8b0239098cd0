// The tablet reading over a real serial line: QSerialPort on the slave side
// of a pseudo-terminal pair, the test playing the tablet on the master side.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/qt/QtSerialLine.h"
#include "tindel/core/EditingViewFixture.h"
#include "tindel/core/SectionShape.h"
#include "tindel/core/TabletReading.h"

namespace tindel {
namespace {

using platform::MsgResult;

// Lets Qt deliver the port's events until `done` or two seconds pass.
bool PumpUntil(const std::function<bool()>& done) {
  // Each processEvents call waits at most 20 ms; the result is done() checked once more, so a
  // caller can assert on it.
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

class TabletPtyTest : public testing::EditingViewFixture {
 protected:
  void SetUp() override {
    EditingViewFixture::SetUp();
    char name[256] = {};
    // openpty returns both descriptors and writes the slave's device path into name.
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    // The master is made non-blocking, so a read after poll reports data can never hang the test.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slaveName_ = name;
    // The COM1 port name comes from this variable, so the tablet opens the slave end of the pair.
    setenv("KELVARO_COM1", name, 1);
    // Real QtSerialLine objects replace the default lines; the previous factory is kept and
    // restored in TearDown.
    previousFactory_ = platform::SetSerialLineFactory([] { return std::make_unique<platform::QtSerialLine>(); });

    doc.ClearWorkingSection();
    doc.WorkingSection.Name = "A";
    doc.WorkingSection.Lines[kGroundLine].Assign({InsertedPoint(-50, 110), InsertedPoint(50, 110)});
    doc.StoreWorkingSection(0);
    // CrossSectionCount is set by hand after the store, so the table holds this one section and it
    // can be loaded.
    doc.SectionList.CrossSectionCount = 1;
    doc.SectionList.CurrentSectionIndex = 0;
    doc.LoadWorkingSection(0);
    doc.WorkingSection.CurrentLayer = kGroundLine;
    editor.UiMode = kUiTabletReading;
  }
  void TearDown() override {
    // The tablet is destroyed first, so its port closes while the pty still exists and before the
    // old factory returns.
    tablet_.reset();
    platform::SetSerialLineFactory(std::move(previousFactory_));
    unsetenv("KELVARO_COM1");
    // A test that has already closed an end sets it to -1, so it is not closed twice.
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    EditingViewFixture::TearDown();
  }

  // What the master side has received within two seconds, once `want` bytes came.
  std::string ReadMaster(std::size_t want) {
    std::string got;
    QElapsedTimer t;
    t.start();
    while (got.size() < want && t.elapsed() < 2000) {
      pollfd p{master_, POLLIN, 0};
      // Qt events are processed between polls, so QSerialPort can flush what the tablet has queued
      // for writing.
      if (poll(&p, 1, 20) > 0) {
        char buf[64];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
      }
      QCoreApplication::processEvents();
    }
    return got;
  }
  void WriteMaster(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  int master_ = -1, slave_ = -1;
  std::string slaveName_;
  platform::SerialLineFactory previousFactory_;
  // The tablet is built with the fixture and destroyed in TearDown before the pty is closed.
  std::unique_ptr<TabletReading> tablet_ = std::make_unique<TabletReading>(doc, view, prompt);
};

TEST_F(TabletPtyTest, ReadsPointsFromTheLineAndStopsTheTablet) {
  TabletReading& tablet = *tablet_;
  // On failure the last shown message, if any, explains why the port did not open.
  ASSERT_TRUE(tablet.StartReading()) << (messages.shown().empty() ? "" : messages.shown().back().text);
  EXPECT_TRUE(tablet.IsPortOpen(kTabletMainPort));
  // Starting sends "P" to the tablet.
  EXPECT_EQ(ReadMaster(1), "P");

  // Two records in one write, one split over two writes.
  WriteMaster("00040,00050,1\r\n00060,");
  WriteMaster("00050,1\r\n");
  ASSERT_TRUE(PumpUntil([&] { return tablet.PointsRead.size() == 2; }));
  // With the default correction X 40 becomes L -20, X 60 becomes L 20, and Y 50 becomes H 125.
  EXPECT_EQ(tablet.PointsRead[0], (ReadPoint{-20.0, 125.0}));
  EXPECT_EQ(tablet.PointsRead[1], (ReadPoint{20.0, 125.0}));

  messages.Expect(MsgResult::Yes, "読み込み内容");
  // Code 2 ends the reading: the question is answered Yes, "S" is sent, the port closes, and the
  // two read points join the two ground points.
  WriteMaster("00050,00050,2\r\n");
  ASSERT_TRUE(PumpUntil([&] { return tablet.TabletState == kTabletIdle; }));
  EXPECT_EQ(ReadMaster(1), "S");
  EXPECT_FALSE(tablet.IsPortOpen(kTabletMainPort));
  EXPECT_EQ(doc.WorkingSection.Lines[kGroundLine].Count(), 4);
}

TEST_F(TabletPtyTest, AnErrorOnTheLineClosesThePort) {
  TabletReading& tablet = *tablet_;
  ASSERT_TRUE(tablet.StartReading());
  EXPECT_EQ(ReadMaster(1), "P");
  // The tablet side goes away: the next read of the port fails.
  messages.Expect(MsgResult::Ok, "RS-232Cエラー(", "ｴﾗｰ");
  // Closing both ends of the pair makes the next read on the port fail.
  close(master_);
  master_ = -1;
  close(slave_);
  slave_ = -1;
  ASSERT_TRUE(PumpUntil([&] { return !tablet.IsPortOpen(kTabletMainPort); }));
  EXPECT_EQ(messages.shown().size(), 1u);
  // The port closes with one error message, but the state stays reading points until the mode
  // ends.
  EXPECT_EQ(tablet.TabletState, kTabletReadingPoints);  // the points wait for the end of the mode
}

TEST_F(TabletPtyTest, APortThatDoesNotOpenIsSaid) {
  setenv("KELVARO_COM1", "/nonexistent/tty", 1);
  // The message names the port path that failed to open.
  messages.Expect(MsgResult::Ok, "RS-232Cエラー(/nonexistent/tty", "ｴﾗｰ");
  EXPECT_FALSE(tablet_->StartReading());
  EXPECT_EQ(tablet_->TabletState, kTabletIdle);
}

TEST(SerialFaultOfTest, QtErrorsMapToTheNearestCondition) {
  struct Case {
    QSerialPort::SerialPortError error;
    const char* text;
  };
  // Read, write and timeout errors each get their own text; resource, unknown and unsupported
  // errors share the DCB text.
  const Case cases[] = {
      {QSerialPort::ReadError, "データが失われました"},
      {QSerialPort::WriteError, "送信バッファいっぱい"},
      {QSerialPort::TimeoutError, "CTSタイムアウト"},
      {QSerialPort::ResourceError, "デバイスコントロールブロック(DCB)予期しないエラー"},
      {QSerialPort::UnknownError, "デバイスコントロールブロック(DCB)予期しないエラー"},
      {QSerialPort::UnsupportedOperationError, "デバイスコントロールブロック(DCB)予期しないエラー"},
  };
  for (const Case& c : cases) EXPECT_STREQ(platform::SerialFaultText(platform::SerialFaultOf(c.error)), c.text);
}

TEST(QtSerialLineTest, RefusesWhatItCannotSetBeforeTouchingTheDevice) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  platform::QtSerialLine line;
  platform::SerialSettings s;
  s.StopBits = platform::SerialStopBits::OneAndHalf;
  std::string why;
  // Settings the line cannot apply are refused and the reason is given in why; 1.5 stop bits are
  // named as "1.5".
  EXPECT_FALSE(line.Open(name, s, &why));
  EXPECT_NE(why.find("1.5"), std::string::npos);
  s = {};
  s.DataBits = 4;
  EXPECT_FALSE(line.Open(name, s, &why));
  // After the refusals the line is still closed, and default settings open the same device.
  EXPECT_FALSE(line.IsOpen());
  EXPECT_TRUE(line.Open(name, platform::SerialSettings{}, &why)) << why;
  close(master);
  close(slave);
}

}  // namespace
}  // namespace tindel
