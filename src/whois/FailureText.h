// The line a lookup ends with when an exchange fails.
#pragma once

// The text for a LookupFailure code; any code it does not know gives
// "Unknow Error!".
const char* FailureText(int failure);
