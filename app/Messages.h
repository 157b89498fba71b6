// Placeholder: modal messages and error reports are being built.
#pragma once
