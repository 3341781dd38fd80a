// The number the system knows this process by.
#pragma once

int CurrentProcessId();
