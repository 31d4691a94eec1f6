// A pseudo-terminal pair standing in for a serial port: the link opens the slave by its path, the
// test reads what arrives on the master. The test keeps a slave descriptor of its own open, so that
// the link's closings and reopenings never look like a hang-up to the reader.
#pragma once

#include <termios.h>

#include <string>
#include <thread>

namespace kestrova::testing {

class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int Master() const { return master_; }
    // The slave's line, as any other opener sees it.
    int Slave() const { return slave_; }
    termios Line() const;
    void SetLine(const termios& line) const;

    // Ends the slave side for readers of the master: nothing more can arrive.
    void CloseSlave();
    // Ends the master side: the slave is hung up and its writes fail.
    void CloseMaster();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Reads the master until the slave side is closed, on a thread of its own, so that a writer never
// waits on a full buffer. A test that ends early stops it through a pipe of its own.
class MasterReader {
  public:
    explicit MasterReader(int master);
    ~MasterReader();
    MasterReader(const MasterReader&) = delete;
    MasterReader& operator=(const MasterReader&) = delete;

    // Everything that arrived; call once every slave descriptor is closed.
    std::string Received();

  private:
    void Run(int master);

    int stop_[2] = {-1, -1};
    std::string bytes_;
    std::thread thread_;
};

}  // namespace kestrova::testing
