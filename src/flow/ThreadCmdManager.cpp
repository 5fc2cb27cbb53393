// Placeholder translation unit; the command channel lands here.
namespace shengji {
int flowVersion() { return 1; }
}  // namespace shengji
