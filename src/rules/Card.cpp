// Placeholder translation unit; the card vocabulary lands here.
namespace shengji {
int rulesVersion() { return 1; }
}  // namespace shengji
