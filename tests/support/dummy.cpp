// Keeps the support library non-empty before any helper exists.
namespace kelvaro_test_support { int dummy = 0; }
