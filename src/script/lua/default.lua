-- Start-up script of the control panel.
--
-- It describes the controllers' operating-frequency configurations: each is one
-- value in the controller's RAM at FREQUENCY_REGISTER. The control panel lists
-- them on its Tools page, writes the chosen one and warns when a controller runs
-- a frequency that none of them sets. See README.md beside this file for the
-- handlers a start-up script defines.

local FREQUENCY_REGISTER = 0x30

-- Frequency codes the firmware understands, in the order the list shows them.
local FREQUENCIES = {
    {code = 1, name = "Low frequency", text = "71 kHz"},
    {code = 2, name = "Standard frequency", text = "83 kHz"},
    {code = 3, name = "High frequency", text = "100 kHz"},
}

local function frequencyText(code)
    for _, frequency in ipairs(FREQUENCIES) do
        if frequency.code == code then
            return frequency.text
        end
    end
    return string.format("code %d", code)
end

ui.SetConfigurationGroupboxText("Operating frequency")
ui.SetConfigurationDescriptionText("Choose the frequency at which the controller scans the sensor.")
ui.SetRevertTimeout(10)

function getNumConfigurationsHandler()
    return #FREQUENCIES
end

function getConfigurationHandler(number)
    local frequency = FREQUENCIES[number]
    config.SetConfigName(frequency.name)
    config.RAMConfig(FREQUENCY_REGISTER, frequency.code)
end

-- Called with each configured value (readBack 0) and, after a read-back, with
-- what the controller holds (readBack 1).
function processConfigurationRAMValueHandler(index, address, value, readBack)
    if address ~= FREQUENCY_REGISTER then
        return
    end
    config.SetConfigValueString(index, frequencyText(value), readBack)
end

-- Every controller that speaks the byte protocol reports a firmware version.
function isValidForCurrentControllerHandler(firmwareVersion, identification, custom)
    if firmwareVersion ~= 0 and firmwareVersion ~= 0xCC then
        return 1
    end
    return 0
end

function isCustomHandler()
    local running = Legacy.QueryRAM(FREQUENCY_REGISTER)
    for _, frequency in ipairs(FREQUENCIES) do
        if frequency.code == running then
            return 0
        end
    end
    return 1
end

function readConfigurationHandler(index)
    config.queryRAMConfigValues(index)
    if config.doesActualValueMatchConfigValue() ~= 0 then
        print(string.format("default.lua: the controller does not run configuration %d", index))
    end
end

function writeConfigurationHandler(index)
    config.sendRAMConfigValues(index)
end
