// The public face of the machine: forwards to the models inside.
#include "testpc/machine.h"

#include "cp437.h"
#include "impl.h"
#include "render.h"
#include "testpc/keys.h"

namespace testpc {

const char* StopReasonName(StopReason reason) {
    switch (reason) {
        case StopReason::Exited: return "exited";
        case StopReason::Resident: return "resident";
        case StopReason::WaitingForKey: return "waiting for a key";
        case StopReason::TicksElapsed: return "ticks elapsed";
        case StopReason::InstructionsElapsed: return "instructions elapsed";
    }
    return "?";
}

// Pixels lie row by row, three bytes each, and come back as 0xRRGGBB. At width 640, Pixel(2, 1)
// starts at byte (640 + 2) * 3 = 1926. The caller must keep x and y inside the image.
uint32_t RgbImage::Pixel(int x, int y) const {
    size_t i = (size_t(y) * width + x) * 3;
    return (uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
}

Machine::Machine(const MachineConfig& config) : impl_(std::make_unique<Impl>(config)) {}
// Defined here because destroying impl_ needs the complete Impl type, which impl.h supplies.
Machine::~Machine() = default;

const MachineConfig& Machine::Config() const { return impl_->cfg; }
FileSystem& Machine::Files() { return impl_->fs; }

// Only the file name survives, in upper case: "build/foo.exe" is added as "\FOO.EXE" and returned
// as "C:\FOO.EXE", ready for Load. Host files from different directories with the same name
// therefore share one DOS path.
std::string Machine::AddProgram(const std::filesystem::path& hostFile) {
    std::string name = hostFile.filename().string();
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    impl_->fs.AddHostFile("\\" + name, hostFile);
    return "C:\\" + name;
}

ProgramInfo Machine::Load(const std::string& dosPath, const std::string& tail) {
    return impl_->LoadProgram(dosPath, tail);
}

RunResult Machine::Run(Until until) { return impl_->Run(until); }

void Machine::SetLoadHigh(bool on) { impl_->dos.loadHigh = on; }

RunResult Machine::RunProgram(const std::string& dosPath, const std::string& tail, Until until) {
    Load(dosPath, tail);
    return Run(until);
}

const ProgramInfo& Machine::Program() const { return impl_->dos.program; }
bool Machine::AtPrompt() const { return impl_->dos.atPrompt; }
uint8_t Machine::ReturnCode() const { return impl_->dos.returnCode; }
uint8_t Machine::ExitType() const { return impl_->dos.exitType; }

void Machine::PressKey(std::string_view name) { SendScanCodes(ScanCodesForKey(name)); }
void Machine::PressKeys(std::string_view list) { SendScanCodes(ScanCodesForKeyList(list)); }
void Machine::TypeText(std::string_view text) { SendScanCodes(ScanCodesForText(text)); }
// Sends the make code alone, so the key stays down until KeyUp. The name goes straight to
// MakeCode: "Ctrl+A" throws, and a shifted symbol brings no Shift with it.
void Machine::KeyDown(std::string_view name) { SendScanCodes({MakeCode(name)}); }
void Machine::KeyUp(std::string_view name) { SendScanCodes({uint8_t(MakeCode(name) | 0x80)}); }
// Every simulated key press or release ends here. Codes join the back of the queue, so successive
// calls keep their order, and FeedKeyboard is asked to start the transfer. The controller holds
// one byte at a time; PortOut calls FeedKeyboard again when IRQ 1 is ended or the interrupt mask
// changes.
void Machine::SendScanCodes(const std::vector<uint8_t>& codes) {
    impl_->keyboard.queue.insert(impl_->keyboard.queue.end(), codes.begin(), codes.end());
    impl_->FeedKeyboard();
}
// Bypasses the scan code queue and puts the key word directly in the BIOS buffer, so KeysPending
// does not report it.
void Machine::PutKeyInBuffer(uint16_t key) {
    if (!impl_->bda.PushKey(key)) throw std::runtime_error("BIOS keyboard buffer full");
}
// Looks at the controller only: true while codes are queued or the output buffer is full. Keys
// already moved to the BIOS buffer no longer count.
bool Machine::KeysPending() const { return !impl_->keyboard.Drained(); }

// Positions off the 640 by 200 virtual screen land on its nearest edge instead of failing.
void Machine::MoveMouse(int x, int y) { impl_->MovePointer(std::clamp(x, 0, 639), std::clamp(y, 0, 199)); }
// Rows and columns count from 1. Row 3, column 5 becomes x = 32, y = 16 with 80 columns, and x =
// 64 with 40. DrawPointer divides by the same cell sizes to find the cell again.
void Machine::MoveMouseToCell(int row, int column) {
    int cellWidth = impl_->Columns() == 40 ? 16 : 8;
    MoveMouse((column - 1) * cellWidth, (row - 1) * 8);
}
void Machine::SetMouseButtons(uint16_t buttons) { impl_->mouse.buttons = uint16_t(buttons & 7); }
// Follows the driver's show count, not what is drawn: in a graphics mode this can be true although
// DrawPointer draws nothing.
bool Machine::MouseCursorVisible() const {
    return impl_->cfg.mouse == MouseMode::Present && impl_->mouse.showCount >= 0;
}

int Machine::TextRows() const { return impl_->Rows(); }
int Machine::TextColumns() const { return impl_->Columns(); }
uint8_t Machine::VideoMode() const { return impl_->bda.Byte(bda::kVideoMode); }

namespace {
// The limits are those of the current video mode, read at each call. Without this check, row 0
// would give a negative cell offset and read memory in front of the page.
void CheckCell(const Machine& m, int row, int column) {
    if (row < 1 || row > m.TextRows() || column < 1 || column > m.TextColumns())
        throw std::out_of_range("no text cell at row " + std::to_string(row) + " column " + std::to_string(column));
}
}  // namespace

// Reads the active page as it is in video memory now. Each cell takes two bytes, character first:
// row 2, column 3 of an 80-column screen is at offset (80 + 2) * 2 = 164.
uint8_t Machine::CharAt(int row, int column) const {
    CheckCell(*this, row, column);
    uint32_t base = Impl::Lin(impl_->TextSegment(), impl_->PageOffset(impl_->bda.Byte(bda::kActivePage)));
    return impl_->Rb(base + ((row - 1) * TextColumns() + (column - 1)) * 2);
}

// The attribute is the odd byte after the character. Under a drawn mouse pointer it is the masked
// value: the default masks turn 07h into (07h & 77h) ^ 77h = 70h.
uint8_t Machine::AttributeAt(int row, int column) const {
    CheckCell(*this, row, column);
    uint32_t base = Impl::Lin(impl_->TextSegment(), impl_->PageOffset(impl_->bda.Byte(bda::kActivePage)));
    return impl_->Rb(base + ((row - 1) * TextColumns() + (column - 1)) * 2 + 1);
}

// Gives the raw code page 437 bytes, one per column, with trailing blanks and zero bytes kept.
// RowUtf8 converts them, after which a column no longer has to be one byte.
std::string Machine::RowText(int row) const {
    std::string s;
    for (int c = 1; c <= TextColumns(); ++c) s += char(CharAt(row, c));
    return s;
}

std::string Machine::RowUtf8(int row) const { return Cp437ToUtf8(RowText(row)); }

std::vector<uint8_t> Machine::RowAttributes(int row) const {
    std::vector<uint8_t> v;
    for (int c = 1; c <= TextColumns(); ++c) v.push_back(AttributeAt(row, c));
    return v;
}

std::string Machine::ScreenUtf8() const {
    std::string out;
    for (int r = 1; r <= TextRows(); ++r) {
        std::string row = RowText(r);
        while (!row.empty() && (row.back() == ' ' || row.back() == 0)) row.pop_back();
        out += Cp437ToUtf8(row);
        // Blank rows get their newline too, so line n of the text is screen row n. The last row
        // has none.
        if (r < TextRows()) out += '\n';
    }
    return out;
}

Cursor Machine::CursorState() const {
    Cursor c;
    uint8_t page = impl_->bda.Byte(bda::kActivePage);
    uint16_t pos = impl_->bda.Cursor(page);
    // The BIOS keeps the position in one word, row in the high byte and column in the low, both
    // from 0: 0A05h becomes row 11, column 6.
    c.row = (pos >> 8) + 1;
    c.column = (pos & 0xFF) + 1;
    c.startLine = impl_->bda.Byte(bda::kCursorStart);
    c.endLine = impl_->bda.Byte(bda::kCursorEnd);
    // Bit 5 of the start line switches the cursor off. startLine itself is returned with that bit
    // still in it.
    c.hidden = (c.startLine & 0x20) != 0;
    return c;
}

RgbImage Machine::Render() const { return ToRgb(ScreenPicture(*impl_)); }
IndexFrame Machine::Frame() const { return ScreenPicture(*impl_).frame; }
bool Machine::GraphicsShown() const {
    // The picture is only scratch space here; the answer is whether one could be made.
    Picture p;
    return impl_->video->GraphicsPicture(p);
}
uint8_t Machine::DisplayByte(uint32_t offset, int plane) const { return impl_->video->DisplayByte(offset, plane); }
void Machine::SaveScreenshot(const std::filesystem::path& png) const { WritePng(Render(), png); }

CpuRegisters Machine::Registers() const { return impl_->Snapshot(); }
void Machine::SetRegisters(const CpuRegisters& regs) { impl_->Restore(regs); }
uint8_t Machine::ReadByte(uint32_t linear) const { return impl_->Rb(linear); }
uint16_t Machine::ReadWord(uint32_t linear) const { return impl_->Rw(linear); }
uint8_t Machine::ReadByte(uint16_t segment, uint16_t offset) const { return impl_->Rb(Linear(segment, offset)); }
uint16_t Machine::ReadWord(uint16_t segment, uint16_t offset) const { return impl_->Rw(Linear(segment, offset)); }
std::vector<uint8_t> Machine::ReadBytes(uint32_t linear, size_t count) const {
    std::vector<uint8_t> v(count);
    for (size_t i = 0; i < count; ++i) v[i] = impl_->Rb(uint32_t(linear + i));
    return v;
}
void Machine::WriteBytes(uint32_t linear, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) impl_->Wb(uint32_t(linear + i), bytes[i]);
    // Runs after the bytes are stored and takes an end one past the last of them. WriteByte and
    // WriteWord go through WriteBytes, so they get this step as well.
    impl_->DropCode(linear, uint32_t(linear + bytes.size()));
}
void Machine::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) { WriteBytes(Linear(segment, offset), {value}); }
// Stored low byte first, as the CPU expects: 1234h is written as 34h, 12h.
void Machine::WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
    WriteBytes(Linear(segment, offset), {uint8_t(value), uint8_t(value >> 8)});
}
// Segment in the high half, offset in the low: F000:1234 gives F0001234h. This is not a linear
// address, so it cannot be passed to ReadByte(uint32_t) as it is.
uint32_t Machine::Vector(uint8_t n) const { return (uint32_t(impl_->VectorSeg(n)) << 16) | impl_->VectorOff(n); }

void Machine::SetAllowedWrites(const std::vector<AddressRange>& ranges) { impl_->SetAllowedWrites(ranges); }
void Machine::GuardVideoWrites(const VideoWriteGuard& guard) { impl_->SetVideoGuard(guard); }

uint32_t Machine::BiosTicks() const { return uint32_t(impl_->bda.Ticks()); }
uint64_t Machine::InstructionsExecuted() const { return impl_->executed; }
// Counts the IRQ 0s raised by the timer. BiosTicks instead reads the counter in the BIOS data
// area, so the two need not agree.
uint64_t Machine::TicksElapsed() const { return impl_->timer.ticks; }

std::string Machine::Stdout() const { return impl_->dos.stdoutText; }
void Machine::ClearStdout() { impl_->dos.stdoutText.clear(); }
std::string Machine::PrnOutput() const { return impl_->dos.prnText; }
const std::vector<PrinterCall>& Machine::PrinterLog() const { return impl_->printer.log; }
// Rebuilds the printed text from the log, in call order. Only function 0, print a character,
// counts, and only if its status has none of the bits for timeout (01h), I/O error (08h) or out of
// paper (20h): 90h is kept, 30h is left out.
std::string Machine::PrinterReceived() const {
    std::string s;
    for (auto& c : impl_->printer.log)
        if (c.function == 0 && !(c.status & 0x29)) s += char(c.character);
    return s;
}
// Drops what remains of a sequence, so the steady status is all that is left.
// SetPrinterStatusSequence does not touch the steady status.
void Machine::SetPrinterStatus(uint8_t status) {
    impl_->printer.statuses.clear();
    impl_->printer.status = status;
}
void Machine::SetPrinterStatusSequence(const std::vector<uint8_t>& statuses) {
    impl_->printer.statuses.assign(statuses.begin(), statuses.end());
}
// The letter is stored in upper case, so 'a' and 'A' are one entry, and a later call replaces the
// failure set before.
void Machine::FailDrive(char drive, CriticalFailure failure) {
    impl_->dos.failingDrives[char(std::toupper(static_cast<unsigned char>(drive)))] = {failure};
}
void Machine::FailFile(const std::string& dosPath, CriticalFailure failure) {
    // The canonical path is the key, so different spellings of one file meet in the same entry. A
    // path that has no canonical form is refused.
    auto c = FileSystem::Canonical(dosPath);
    if (!c) throw std::invalid_argument("not a DOS path: " + dosPath);
    impl_->dos.failingFiles[*c] = {failure};
}
int Machine::CriticalErrorsRaised() const { return impl_->dos.criticalErrors; }
int Machine::DosPromptsShown() const { return impl_->dos.prompts; }
// Read from the machine's own memory, so this is the byte a program would find there.
uint8_t Machine::InDosFlag() const { return impl_->Rb(Impl::Lin(kDosSegment, impl_->dos.indosOffset)); }
uint8_t Machine::CriticalErrorFlag() const { return impl_->Rb(Impl::Lin(kDosSegment, impl_->dos.critOffset)); }
uint16_t Machine::CurrentPsp() const { return impl_->dos.currentPsp; }

// Changes the live configuration, so Config() shows the new value afterwards.
void Machine::SetDosCallTicks(uint32_t ticks) { impl_->cfg.dosCallTicks = ticks; }
void Machine::SetBiosCallTicks(uint8_t vector, uint32_t ticks, int calls) {
    auto it = impl_->slowBios.find(vector);
    // A lookup with find, because operator[] would quietly add an entry for a vector that has no
    // support for delays.
    if (it == impl_->slowBios.end()) throw std::invalid_argument("only INT 10h, 13h, 14h and 17h can be slow");
    it->second.ticks = ticks;
    it->second.calls = calls;
}
uint64_t Machine::SnowWrites() const { return impl_->snow.writes; }
uint64_t Machine::InterruptsIssued(uint8_t n) const { return impl_->handlerCalls[n]; }
uint64_t Machine::IntInstructions(uint8_t n) const { return impl_->intInstructions[n]; }

int Machine::CountInstructionsIn(uint32_t begin, uint32_t end) { return impl_->RangeCounterAdd(begin, end); }
uint64_t Machine::InstructionsCounted(int counterId) const {
    // Takes the number CountInstructionsIn returned. An unknown one throws from at(), and so does
    // a negative one, which becomes a huge size_t.
    return impl_->rangeCounters.at(size_t(counterId))->count;
}

}  // namespace testpc
